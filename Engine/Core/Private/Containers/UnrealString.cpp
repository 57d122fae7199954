#include "Containers/UnrealString.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace FCharUtils
{
bool EqualsIgnoreCase(FStringView A, FStringView B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (SIZE_T Index = 0; Index < A.size(); ++Index)
	{
		if (ToLower(A[Index]) != ToLower(B[Index]))
		{
			return false;
		}
	}
	return true;
}

int32 CompareIgnoreCase(FStringView A, FStringView B)
{
	const SIZE_T Common = std::min(A.size(), B.size());
	for (SIZE_T Index = 0; Index < Common; ++Index)
	{
		const unsigned char CharA = static_cast<unsigned char>(ToLower(A[Index]));
		const unsigned char CharB = static_cast<unsigned char>(ToLower(B[Index]));
		if (CharA != CharB)
		{
			return CharA < CharB ? -1 : 1;
		}
	}
	return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

uint32 HashIgnoreCase(FStringView Text)
{
	// FNV-1a over the lower-cased bytes.
	uint32 Hash = 2166136261u;
	for (const char C : Text)
	{
		Hash ^= static_cast<unsigned char>(ToLower(C));
		Hash *= 16777619u;
	}
	return Hash;
}
} // namespace FCharUtils

namespace
{
SIZE_T FindIn(FStringView Haystack, FStringView Needle, ESearchCase::Type SearchCase, SIZE_T From)
{
	if (SearchCase == ESearchCase::CaseSensitive)
	{
		return Haystack.find(Needle, From);
	}
	if (Needle.size() > Haystack.size())
	{
		return FStringView::npos;
	}
	for (SIZE_T Index = From; Index + Needle.size() <= Haystack.size(); ++Index)
	{
		if (FCharUtils::EqualsIgnoreCase(Haystack.substr(Index, Needle.size()), Needle))
		{
			return Index;
		}
	}
	return FStringView::npos;
}

SIZE_T FindLastIn(FStringView Haystack, FStringView Needle, ESearchCase::Type SearchCase, SIZE_T Before)
{
	if (Needle.size() > Haystack.size())
	{
		return FStringView::npos;
	}
	SIZE_T Index = std::min(Before, Haystack.size() - Needle.size());
	for (;;)
	{
		const FStringView Candidate = Haystack.substr(Index, Needle.size());
		const bool bMatch = SearchCase == ESearchCase::CaseSensitive ? Candidate == Needle : FCharUtils::EqualsIgnoreCase(Candidate, Needle);
		if (bMatch)
		{
			return Index;
		}
		if (Index == 0)
		{
			return FStringView::npos;
		}
		--Index;
	}
}
} // namespace

TCHAR& FString::operator[](int32 Index)
{
	checkf(IsValidIndex(Index), "String index out of bounds: %d from a string of length %d", Index, Len());
	return Data[static_cast<SIZE_T>(Index)];
}

const TCHAR& FString::operator[](int32 Index) const
{
	checkf(IsValidIndex(Index), "String index out of bounds: %d from a string of length %d", Index, Len());
	return Data[static_cast<SIZE_T>(Index)];
}

bool FString::Equals(FStringView Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FStringView(Data) == Other : FCharUtils::EqualsIgnoreCase(Data, Other);
}

int32 FString::Compare(FStringView Other, ESearchCase::Type SearchCase) const
{
	if (SearchCase == ESearchCase::IgnoreCase)
	{
		return FCharUtils::CompareIgnoreCase(Data, Other);
	}
	const int Result = FStringView(Data).compare(Other);
	return Result < 0 ? -1 : (Result > 0 ? 1 : 0);
}

int32 FString::Find(FStringView SubString, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	SIZE_T Found = FStringView::npos;
	if (SearchDir == ESearchDir::FromStart)
	{
		const SIZE_T From = StartPosition == INDEX_NONE ? 0 : static_cast<SIZE_T>(std::max(StartPosition, 0));
		if (From <= Data.size())
		{
			Found = FindIn(Data, SubString, SearchCase, From);
		}
	}
	else
	{
		// From the end, StartPosition is the index before which the match must begin.
		const SIZE_T Before = StartPosition == INDEX_NONE ? Data.size() : static_cast<SIZE_T>(std::max(StartPosition - 1, 0));
		Found = FindLastIn(Data, SubString, SearchCase, Before);
	}
	return Found == FStringView::npos ? INDEX_NONE : static_cast<int32>(Found);
}

bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
	const SIZE_T Found = Data.find(Char);
	OutIndex = Found == std::string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
	const SIZE_T Found = Data.rfind(Char);
	OutIndex = Found == std::string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(FStringView Prefix, ESearchCase::Type SearchCase) const
{
	if (Prefix.size() > Data.size())
	{
		return false;
	}
	const FStringView Head = FStringView(Data).substr(0, Prefix.size());
	return SearchCase == ESearchCase::CaseSensitive ? Head == Prefix : FCharUtils::EqualsIgnoreCase(Head, Prefix);
}

bool FString::EndsWith(FStringView Suffix, ESearchCase::Type SearchCase) const
{
	if (Suffix.size() > Data.size())
	{
		return false;
	}
	const FStringView Tail = FStringView(Data).substr(Data.size() - Suffix.size());
	return SearchCase == ESearchCase::CaseSensitive ? Tail == Suffix : FCharUtils::EqualsIgnoreCase(Tail, Suffix);
}

FString FString::Left(int32 Count) const
{
	return FString(Data.substr(0, static_cast<SIZE_T>(std::clamp(Count, 0, Len()))));
}

FString FString::LeftChop(int32 Count) const
{
	return Left(Len() - std::clamp(Count, 0, Len()));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	const int64 First = std::clamp<int64>(Start, 0, Len());
	const int64 Last = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Len());
	return FString(Data.substr(static_cast<SIZE_T>(First), static_cast<SIZE_T>(Last - First)));
}

FString FString::ToLower() const
{
	std::string Result = Data;
	std::transform(Result.begin(), Result.end(), Result.begin(), FCharUtils::ToLower);
	return FString(std::move(Result));
}

FString FString::TrimStart() const
{
	SIZE_T First = 0;
	while (First < Data.size() && FCharUtils::IsWhitespace(Data[First]))
	{
		++First;
	}
	return FString(Data.substr(First));
}

FString FString::TrimEnd() const
{
	SIZE_T Last = Data.size();
	while (Last > 0 && FCharUtils::IsWhitespace(Data[Last - 1]))
	{
		--Last;
	}
	return FString(Data.substr(0, Last));
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::Replace(FStringView From, FStringView To, ESearchCase::Type SearchCase) const
{
	if (From.empty())
	{
		return *this;
	}
	std::string Result;
	SIZE_T Position = 0;
	for (;;)
	{
		const SIZE_T Found = FindIn(Data, From, SearchCase, Position);
		if (Found == FStringView::npos)
		{
			break;
		}
		Result.append(Data, Position, Found - Position);
		Result.append(To);
		Position = Found + From.size();
	}
	Result.append(Data, Position, std::string::npos);
	return FString(std::move(Result));
}

bool FString::Split(FStringView Delimiter, FString* OutLeft, FString* OutRight, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(Delimiter, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	if (OutLeft)
	{
		*OutLeft = Left(Index);
	}
	if (OutRight)
	{
		*OutRight = Mid(Index + static_cast<int32>(Delimiter.size()));
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, FStringView Delimiter, bool bCullEmpty) const
{
	OutArray.Reset();
	if (Delimiter.empty())
	{
		if (!bCullEmpty || !IsEmpty())
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	SIZE_T Position = 0;
	for (;;)
	{
		const SIZE_T Found = Data.find(Delimiter, Position);
		const SIZE_T End = Found == std::string::npos ? Data.size() : Found;
		if (!bCullEmpty || End > Position)
		{
			OutArray.Add(FString(Data.substr(Position, End - Position)));
		}
		if (Found == std::string::npos)
		{
			break;
		}
		Position = Found + Delimiter.size();
	}
	return OutArray.Num();
}

bool FString::IsNumeric() const
{
	if (Data.empty())
	{
		return false;
	}
	SIZE_T Index = (Data[0] == '-' || Data[0] == '+') ? 1 : 0;
	bool bDigit = false;
	bool bDot = false;
	for (; Index < Data.size(); ++Index)
	{
		if (FCharUtils::IsDigit(Data[Index]))
		{
			bDigit = true;
		}
		else if (Data[Index] == '.' && !bDot)
		{
			bDot = true;
		}
		else
		{
			return false;
		}
	}
	return bDigit;
}

FString FString::Printf(const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	FString Result = PrintfVa(Format, Args);
	va_end(Args);
	return Result;
}

FString FString::PrintfVa(const TCHAR* Format, va_list Args)
{
	if (!Format)
	{
		return FString();
	}
	va_list ArgsCopy;
	va_copy(ArgsCopy, Args);
	const int Needed = std::vsnprintf(nullptr, 0, Format, ArgsCopy);
	va_end(ArgsCopy);
	std::string Result;
	if (Needed > 0)
	{
		Result.resize(static_cast<SIZE_T>(Needed));
		std::vsnprintf(Result.data(), Result.size() + 1, Format, Args);
	}
	return FString(std::move(Result));
}

FString FString::SanitizeFloat(double Value)
{
	char Buffer[64];
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	return FString(Buffer, static_cast<int32>(Result.ptr - Buffer));
}

FString FString::Join(const TArray<FString>& Parts, FStringView Separator)
{
	FString Result;
	for (int32 Index = 0; Index < Parts.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result.Append(Separator);
		}
		Result += Parts[Index];
	}
	return Result;
}

FString LexToString(int32 Value)
{
	return FString::FromInt(Value);
}

FString LexToString(double Value)
{
	return FString::SanitizeFloat(Value);
}
