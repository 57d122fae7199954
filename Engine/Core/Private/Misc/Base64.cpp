#include "Misc/Base64.h"

namespace
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int32 AlphabetIndex(char Char)
{
	if (Char >= 'A' && Char <= 'Z')
	{
		return Char - 'A';
	}
	if (Char >= 'a' && Char <= 'z')
	{
		return Char - 'a' + 26;
	}
	if (Char >= '0' && Char <= '9')
	{
		return Char - '0' + 52;
	}
	return Char == '+' ? 62 : (Char == '/' ? 63 : INDEX_NONE);
}

int32 PaddingLength(const FString& Source)
{
	return Source.EndsWith("==") ? 2 : (Source.EndsWith("=") ? 1 : 0);
}
} // namespace

FString FBase64::Encode(const TArray<uint8>& Source)
{
	return Encode(Source.GetData(), Source.Num());
}

FString FBase64::Encode(const uint8* Source, int32 Length)
{
	FString Result;
	Result.Reserve(GetEncodedDataSize(Length));
	for (int32 Index = 0; Index < Length; Index += 3)
	{
		const int32 Remaining = Length - Index;
		uint32 Bits = uint32(Source[Index]) << 16;
		Bits |= Remaining > 1 ? uint32(Source[Index + 1]) << 8 : 0;
		Bits |= Remaining > 2 ? uint32(Source[Index + 2]) : 0;
		Result += Alphabet[(Bits >> 18) & 63];
		Result += Alphabet[(Bits >> 12) & 63];
		Result += Remaining > 1 ? Alphabet[(Bits >> 6) & 63] : '=';
		Result += Remaining > 2 ? Alphabet[Bits & 63] : '=';
	}
	return Result;
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& Dest)
{
	Dest.Reset();
	const int32 Length = Source.Len();
	if (Length % 4 != 0)
	{
		return false;
	}
	const int32 FirstPadding = Length - PaddingLength(Source);
	Dest.Reserve(Length / 4 * 3);
	for (int32 Group = 0; Group < Length; Group += 4)
	{
		uint32 Bits = 0;
		for (int32 Index = Group; Index < Group + 4; ++Index)
		{
			const int32 Value = Index >= FirstPadding ? 0 : AlphabetIndex(Source[Index]);
			if (Value == INDEX_NONE)
			{
				Dest.Empty();
				return false;
			}
			Bits = (Bits << 6) | static_cast<uint32>(Value);
		}
		Dest.Add(static_cast<uint8>(Bits >> 16));
		Dest.Add(static_cast<uint8>(Bits >> 8));
		Dest.Add(static_cast<uint8>(Bits));
	}
	// The padded positions decoded as zero bits; the bytes they stand for are not data.
	Dest.SetNum(GetDecodedDataSize(Source));
	return true;
}

int32 FBase64::GetDecodedDataSize(const FString& Source)
{
	const int32 Length = Source.Len();
	if (Length % 4 != 0)
	{
		return 0;
	}
	return Length / 4 * 3 - PaddingLength(Source);
}
