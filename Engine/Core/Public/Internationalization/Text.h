#pragma once

#include "Containers/UnrealString.h"

// User-facing text. This system's texts are culture-invariant, so FText is a thin wrapper that
// keeps the engine's vocabulary and the distinction between display text and plain strings.
class FText
{
public:
	FText() = default;

	static FText FromString(FString Text) { return FText(std::move(Text)); }
	static FText AsCultureInvariant(FString Text) { return FText(std::move(Text)); }
	static FText GetEmpty() { return FText(); }

	const FString& ToString() const { return Text; }
	bool IsEmpty() const { return Text.IsEmpty(); }
	bool EqualTo(const FText& Other) const { return Text.Equals(Other.Text); }

private:
	explicit FText(FString InText) : Text(std::move(InText)) {}
	FString Text;
};

#define INVTEXT(x) FText::AsCultureInvariant(x)
#define LOCTEXT(Key, Text) FText::FromString(Text)
#define NSLOCTEXT(Namespace, Key, Text) FText::FromString(Text)
