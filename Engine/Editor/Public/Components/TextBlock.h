#pragma once

#include "Components/Widget.h"

// A piece of text. Bound to a function, the text is read from it each time it is asked for, so
// that it always shows the current answer.
class UTextBlock : public UWidget
{
	DECLARE_CLASS(UTextBlock, UWidget)

public:
	FText GetText() const;
	// Shows this text from now on, dropping any binding.
	void SetText(FText InText);

	// Slot "Text": a reflected function of Source that returns FText.
	bool BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError) override;

private:
	FText Text;
	TDelegate<FText()> TextBinding;
};
