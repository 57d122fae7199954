#include "Misc/Base64.h"

#include <gtest/gtest.h>

namespace
{
TArray<uint8> BytesOf(const char* Text)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Text), static_cast<int32>(std::char_traits<char>::length(Text)));
}
} // namespace

TEST(Base64Tests, EncodesAndDecodesTheRfc4648Vectors)
{
	const struct
	{
		TArray<uint8> Bytes;
		const char* Encoded;
	} Cases[] = {
		{BytesOf(""), ""},
		{BytesOf("f"), "Zg=="},
		{BytesOf("fo"), "Zm8="},
		{BytesOf("foo"), "Zm9v"},
		{BytesOf("foob"), "Zm9vYg=="},
		{BytesOf("fooba"), "Zm9vYmE="},
		{BytesOf("foobar"), "Zm9vYmFy"},
		// The two characters past the letters and digits, and bytes with the high bit set.
		{{0xFB, 0xFF}, "+/8="},
		{{0x00, 0x80, 0xFF}, "AID/"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FBase64::Encode(Case.Bytes).ToStdString(), Case.Encoded);
		EXPECT_EQ(FBase64::GetDecodedDataSize(Case.Encoded), Case.Bytes.Num()) << Case.Encoded;
		TArray<uint8> Decoded{0xAA};
		EXPECT_TRUE(FBase64::Decode(Case.Encoded, Decoded)) << Case.Encoded;
		EXPECT_EQ(Decoded, Case.Bytes) << Case.Encoded;
	}
}

TEST(Base64Tests, DecodingRejectsAnythingButStrictBase64)
{
	const char* Cases[] = {
		"Zg",       // not a multiple of four
		"Zg=",      // not a multiple of four
		"Zm9vY",    // not a multiple of four
		"Zg=a",     // '=' before the end
		"=Zg=",     // '=' at the start
		"Z===",     // three '='
		"====",     // only padding
		"Zg==Zm8=", // padding inside
		"Zm9v!A==", // outside the alphabet
		"Zm9-",     // the URL-safe alphabet is not this one
		"Zm9_",
		"Zm 9",     // white space
	};
	for (const char* Encoded : Cases)
	{
		TArray<uint8> Decoded{0xAA, 0xBB};
		EXPECT_FALSE(FBase64::Decode(Encoded, Decoded)) << Encoded;
		EXPECT_TRUE(Decoded.IsEmpty()) << Encoded;
	}
	EXPECT_EQ(FBase64::GetDecodedDataSize("Zm9vY"), 0);
}

TEST(Base64Tests, EveryByteValueSurvivesARoundTrip)
{
	TArray<uint8> Bytes;
	for (int32 Value = 0; Value < 256; ++Value)
	{
		Bytes.Add(static_cast<uint8>(Value));
	}
	// Three lengths, one for each amount of padding.
	for (const int32 Length : {256, 255, 254})
	{
		const TArray<uint8> Source(Bytes.GetData(), Length);
		const FString Encoded = FBase64::Encode(Source.GetData(), Source.Num());
		EXPECT_EQ(Encoded.Len(), FBase64::GetEncodedDataSize(Length));
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(Encoded, Decoded));
		EXPECT_EQ(Decoded, Source);
	}
}
