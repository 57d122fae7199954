#include "PlatformCrypto/EncryptionContextOpenSSL.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace
{
using FBytes = std::vector<uint8>;

FBytes FromHex(const std::string& Hex)
{
	FBytes Bytes;
	for (SIZE_T Index = 0; Index + 1 < Hex.size(); Index += 2)
	{
		Bytes.push_back(static_cast<uint8>(std::stoi(Hex.substr(Index, 2), nullptr, 16)));
	}
	return Bytes;
}

// CBC-AES256.Decrypt, the example vector published by NIST for the CBC mode.
const FBytes NistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const FBytes NistVector = FromHex("000102030405060708090a0b0c0d0e0f");
const FBytes NistCiphertext = FromHex(
	"f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
const FBytes NistPlaintext = FromHex(
	"6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

// Encrypts with OpenSSL directly, PKCS#7 padding on, so decryption is checked against an
// independent encryption.
FBytes EncryptWithOpenSSL(const FBytes& Key, const FBytes& Vector, const std::string& Plaintext)
{
	EVP_CIPHER_CTX* Context = EVP_CIPHER_CTX_new();
	FBytes Ciphertext(Plaintext.size() + 16);
	int Written = 0;
	int Final = 0;
	const bool bOk = EVP_EncryptInit_ex(Context, EVP_aes_256_cbc(), nullptr, Key.data(), Vector.data()) == 1
		&& EVP_EncryptUpdate(Context, Ciphertext.data(), &Written, reinterpret_cast<const uint8*>(Plaintext.data()), static_cast<int>(Plaintext.size())) == 1
		&& EVP_EncryptFinal_ex(Context, Ciphertext.data() + Written, &Final) == 1;
	EVP_CIPHER_CTX_free(Context);
	EXPECT_TRUE(bOk);
	Ciphertext.resize(static_cast<SIZE_T>(Written + Final));
	return Ciphertext;
}

// Feeds the ciphertext in pieces of ChunkSize, each into exactly the room the decryptor asks for,
// then finalises; false when any step fails.
bool DecryptInChunks(IPlatformCryptoDecryptor& Decryptor, const FBytes& Ciphertext, SIZE_T ChunkSize, FBytes& OutPlaintext)
{
	OutPlaintext.clear();
	for (SIZE_T Offset = 0; Offset < Ciphertext.size(); Offset += ChunkSize)
	{
		const TArrayView<const uint8> Chunk(Ciphertext.data() + Offset, std::min(ChunkSize, Ciphertext.size() - Offset));
		FBytes Room(static_cast<SIZE_T>(Decryptor.GetUpdateBufferSizeBytes(Chunk)));
		int32 Written = -1;
		if (Decryptor.Update(Chunk, Room, Written) != EPlatformCryptoResult::Success)
		{
			return false;
		}
		OutPlaintext.insert(OutPlaintext.end(), Room.begin(), Room.begin() + Written);
	}
	FBytes Room(static_cast<SIZE_T>(Decryptor.GetFinalizeBufferSizeBytes()));
	int32 Written = -1;
	if (Decryptor.Finalize(Room, Written) != EPlatformCryptoResult::Success)
	{
		return false;
	}
	OutPlaintext.insert(OutPlaintext.end(), Room.begin(), Room.begin() + Written);
	return true;
}
} // namespace

TEST(PlatformCryptoTests, WithoutPaddingOneUpdateYieldsEveryBlock)
{
	const TUniquePtr<IPlatformCryptoDecryptor> Decryptor =
		FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(NistKey, NistVector, EPlatformCryptoPaddingScheme::NoPadding);
	ASSERT_NE(Decryptor, nullptr);
	// Room for exactly the ciphertext: whole blocks need nothing more.
	FBytes Plaintext(NistCiphertext.size());
	int32 Written = 0;
	ASSERT_EQ(Decryptor->Update(NistCiphertext, Plaintext, Written), EPlatformCryptoResult::Success);
	EXPECT_EQ(Written, static_cast<int32>(NistPlaintext.size()));
	EXPECT_EQ(Plaintext, NistPlaintext);
}

TEST(PlatformCryptoTests, DecryptsInPlace)
{
	const TUniquePtr<IPlatformCryptoDecryptor> Decryptor =
		FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(NistKey, NistVector, EPlatformCryptoPaddingScheme::NoPadding);
	ASSERT_NE(Decryptor, nullptr);
	FBytes Bytes = NistCiphertext;
	int32 Written = 0;
	ASSERT_EQ(Decryptor->Update(Bytes, Bytes, Written), EPlatformCryptoResult::Success);
	EXPECT_EQ(Written, static_cast<int32>(NistPlaintext.size()));
	EXPECT_EQ(Bytes, NistPlaintext);
}

TEST(PlatformCryptoTests, WithPaddingTheLastBlockWaitsForFinalizeWhichChecksIt)
{
	for (const EPlatformCryptoPaddingScheme Scheme : {EPlatformCryptoPaddingScheme::Default, EPlatformCryptoPaddingScheme::PKCS7})
	{
		const TUniquePtr<IPlatformCryptoDecryptor> Decryptor = FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(NistKey, NistVector, Scheme);
		ASSERT_NE(Decryptor, nullptr);
		FBytes Plaintext(static_cast<SIZE_T>(Decryptor->GetUpdateBufferSizeBytes(NistCiphertext)));
		int32 Written = 0;
		ASSERT_EQ(Decryptor->Update(NistCiphertext, Plaintext, Written), EPlatformCryptoResult::Success);
		ASSERT_EQ(Written, 48);
		EXPECT_TRUE(std::equal(Plaintext.begin(), Plaintext.begin() + Written, NistPlaintext.begin()));
		// The vector's last block does not end in valid PKCS#7 padding.
		FBytes Rest(static_cast<SIZE_T>(Decryptor->GetFinalizeBufferSizeBytes()));
		EXPECT_EQ(Decryptor->Finalize(Rest, Written), EPlatformCryptoResult::Failure);
	}
}

TEST(PlatformCryptoTests, DecryptsWhatOpenSSLEncrypted)
{
	const std::string Message = "The quick brown fox jumps over the lazy dog, twice over: 0123456789";
	const FBytes Ciphertext = EncryptWithOpenSSL(NistKey, NistVector, Message);
	ASSERT_EQ(Ciphertext.size() % 16, 0u);
	for (const SIZE_T ChunkSize : {Ciphertext.size(), SIZE_T{16}, SIZE_T{7}, SIZE_T{1}})
	{
		const TUniquePtr<IPlatformCryptoDecryptor> Padded = FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(NistKey, NistVector);
		FBytes Plaintext;
		ASSERT_TRUE(DecryptInChunks(*Padded, Ciphertext, ChunkSize, Plaintext)) << ChunkSize;
		EXPECT_EQ(std::string(Plaintext.begin(), Plaintext.end()), Message) << ChunkSize;

		// Without padding the padding bytes come out as they are.
		const TUniquePtr<IPlatformCryptoDecryptor> Raw =
			FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(NistKey, NistVector, EPlatformCryptoPaddingScheme::NoPadding);
		ASSERT_TRUE(DecryptInChunks(*Raw, Ciphertext, ChunkSize, Plaintext)) << ChunkSize;
		const SIZE_T PaddingSize = Ciphertext.size() - Message.size();
		ASSERT_EQ(Plaintext.size(), Ciphertext.size());
		EXPECT_EQ(std::string(Plaintext.begin(), Plaintext.begin() + Message.size()), Message);
		EXPECT_EQ(FBytes(Plaintext.begin() + Message.size(), Plaintext.end()), FBytes(PaddingSize, static_cast<uint8>(PaddingSize)));
	}
}

TEST(PlatformCryptoTests, RefusesBadSizesAndMisuse)
{
	struct FCase
	{
		SIZE_T KeySize;
		SIZE_T VectorSize;
	};
	for (const FCase& Case : {FCase{31, 16}, {33, 16}, {16, 16}, {32, 15}, {32, 17}, {0, 0}})
	{
		const FBytes Key(Case.KeySize, 1);
		const FBytes Vector(Case.VectorSize, 2);
		EXPECT_EQ(FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(Key, Vector), nullptr) << Case.KeySize << "/" << Case.VectorSize;
	}

	const TUniquePtr<IPlatformCryptoDecryptor> Decryptor =
		FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(NistKey, NistVector, EPlatformCryptoPaddingScheme::NoPadding);
	ASSERT_NE(Decryptor, nullptr);
	FBytes TooSmall(NistCiphertext.size() - 1);
	int32 Written = -1;
	EXPECT_EQ(Decryptor->Update(NistCiphertext, TooSmall, Written), EPlatformCryptoResult::Failure);
	EXPECT_EQ(Written, 0);

	FBytes Rest(16);
	EXPECT_EQ(Decryptor->Finalize(Rest, Written), EPlatformCryptoResult::Success);
	FBytes Room(NistCiphertext.size());
	EXPECT_EQ(Decryptor->Update(NistCiphertext, Room, Written), EPlatformCryptoResult::Failure);
	EXPECT_EQ(Decryptor->Finalize(Rest, Written), EPlatformCryptoResult::Failure);
}
