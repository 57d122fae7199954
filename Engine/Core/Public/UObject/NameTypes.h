#pragma once

#include "Containers/UnrealString.h"

class FText;

enum EName : uint32
{
	NAME_None = 0,
};

// The engine's interned name. Equality ignores letter case (two names that differ only in case
// share one comparison entry) while each spelling is kept for display. Copying and comparing are
// integer operations; the empty text and "None" both are NAME_None.
class FName
{
public:
	FName() = default;
	FName(EName) {}
	FName(const char* Text) : FName(FStringView(Text ? Text : "")) {}
	FName(const FString& Text) : FName(Text.View()) {}
	explicit FName(FStringView Text);

	FString ToString() const;
	// The display text, valid for the life of the process.
	FStringView View() const;
	bool IsNone() const { return ComparisonIndex == 0; }

	friend bool operator==(FName A, FName B) { return A.ComparisonIndex == B.ComparisonIndex; }
	friend bool operator!=(FName A, FName B) { return A.ComparisonIndex != B.ComparisonIndex; }
	uint32 GetComparisonIndex() const { return ComparisonIndex; }
	// Differs between spellings that compare equal, so that writers can keep each spelling.
	uint32 GetDisplayIndex() const { return DisplayIndex; }

	// Whether the name is usable for an object or asset; the reason is filled when it is not.
	bool IsValidXName(FStringView InvalidChars, FText* OutReason = nullptr) const;

private:
	uint32 ComparisonIndex = 0;
	uint32 DisplayIndex = 0;
};

inline uint32 GetTypeHash(FName Name)
{
	return Name.GetComparisonIndex();
}

// Characters the engine refuses in object and package names.
#define INVALID_OBJECTNAME_CHARACTERS TEXT("\"' ,/.:|&!~\n\r\t@#(){}[]=;^%$`")
#define INVALID_LONGPACKAGE_CHARACTERS TEXT("\\:*?\"<>|' ,.&!~\n\r\t@#")
