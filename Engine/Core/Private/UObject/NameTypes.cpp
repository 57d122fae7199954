/*
 * Interns name text in one process-wide table guarded by a mutex. Each FName gets a display index
 * for its exact spelling and a comparison index that all spellings differing only in ASCII case
 * share. Index 0 is "None". Empty text never reaches the table, so it leaves an FName's indices at
 * their initial values.
 */
#include "UObject/NameTypes.h"

#include "Internationalization/Text.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
// One entry per distinct spelling. The comparison index of a spelling is the display index of
// the first spelling registered that folds to the same lower-case text.
class FNameTable
{
public:
	FNameTable()
	{
		Spellings.emplace_back("None");
		ExactIndices.emplace("None", 0);
		FoldedIndices.emplace("none", 0);
	}

	void Find(FStringView Text, uint32& OutComparison, uint32& OutDisplay)
	{
		std::lock_guard Lock(Mutex);
		const auto Exact = ExactIndices.find(std::string(Text));
		if (Exact != ExactIndices.end())
		{
			OutDisplay = Exact->second;
			// Every stored spelling was added together with its folded form, so this lookup finds
			// an entry.
			OutComparison = FoldedIndices.at(Fold(Text));
			return;
		}
		const uint32 NewIndex = static_cast<uint32>(Spellings.size());
		Spellings.emplace_back(Text);
		ExactIndices.emplace(std::string(Text), NewIndex);
		// emplace leaves an existing folded entry alone, so "NONE" added after "None" gets a new
		// display index but comparison index 0.
		const auto Folded = FoldedIndices.emplace(Fold(Text), NewIndex).first;
		OutDisplay = NewIndex;
		OutComparison = Folded->second;
	}

	FStringView Spelling(uint32 DisplayIndex)
	{
		std::lock_guard Lock(Mutex);
		// The view outlives the lock; spellings are never removed.
		return Spellings[DisplayIndex];
	}

private:
	static std::string Fold(FStringView Text)
	{
		std::string Result(Text);
		for (char& C : Result)
		{
			C = FCharUtils::ToLower(C);
		}
		return Result;
	}

	std::mutex Mutex;
	std::deque<std::string> Spellings; // deque: references stay valid as it grows
	std::unordered_map<std::string, uint32> ExactIndices;
	std::unordered_map<std::string, uint32> FoldedIndices;
};

FNameTable& GetNameTable()
{
	static FNameTable Table;
	return Table;
}
} // namespace

FName::FName(FStringView Text)
{
	if (!Text.empty())
	{
		GetNameTable().Find(Text, ComparisonIndex, DisplayIndex);
	}
}

FString FName::ToString() const
{
	return FString(View());
}

FStringView FName::View() const
{
	return GetNameTable().Spelling(DisplayIndex);
}

bool FName::IsValidXName(FStringView InvalidChars, FText* OutReason) const
{
	if (IsNone())
	{
		if (OutReason)
		{
			*OutReason = FText::FromString("Name cannot be empty or None.");
		}
		return false;
	}
	const FStringView Text = View();
	for (const char C : Text)
	{
		if (InvalidChars.find(C) != FStringView::npos)
		{
			if (OutReason)
			{
				// Line breaks, carriage returns and tabs are named in words, and other characters
				// are shown quoted.
				const FString Shown = (C == '\n') ? FString("a line break") : (C == '\r') ? FString("a carriage return") : (C == '\t') ? FString("a tab") : FString::Printf("'%c'", C);
				*OutReason = FText::FromString(FString::Printf("Name may not contain %s.", *Shown));
			}
			return false;
		}
	}
	return true;
}
