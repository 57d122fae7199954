#pragma once

#include "Components/Widget.h"

class UTexture2D;

// A picture: a texture drawn as the image's brush. Bound to a function, the texture is read from
// it each time it is asked for.
class UImage : public UWidget
{
	DECLARE_CLASS(UImage, UWidget)

public:
	UTexture2D* GetTexture() const;
	// Shows this texture from now on, dropping any binding.
	void SetBrushFromTexture(UTexture2D* InTexture);

	// Slot "Brush": a reflected function of Source that returns UTexture2D*.
	bool BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError) override;

private:
	UTexture2D* Texture = nullptr;
	TDelegate<UTexture2D*()> TextureBinding;
};
