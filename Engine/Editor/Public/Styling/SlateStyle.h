#pragma once

#include "Styling/ISlateStyle.h"

// A style set whose brushes are added one by one, with image files found under a content root.
class FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(FName InStyleSetName);
	~FSlateStyleSet() override;
	FSlateStyleSet(const FSlateStyleSet&) = delete;
	FSlateStyleSet& operator=(const FSlateStyleSet&) = delete;

	FName GetStyleSetName() const override { return StyleSetName; }
	const FSlateBrush* GetBrush(FName PropertyName) const override;

	void SetContentRoot(const FString& InContentRootDir) { ContentRootDir = InContentRootDir; }
	// "<content root>/<RelativePath><Extension>".
	FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension) const;

	// Takes ownership of the brush; a brush already of that name is replaced.
	void Set(FName PropertyName, FSlateBrush* InBrush);

	// The names of the brushes, in the order they were first set.
	TArray<FName> GetBrushNames() const override;

private:
	FName StyleSetName;
	FString ContentRootDir;
	TArray<TPair<FName, TUniquePtr<FSlateBrush>>> Brushes;
};
