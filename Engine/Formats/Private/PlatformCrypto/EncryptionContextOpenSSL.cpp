#include "PlatformCrypto/EncryptionContextOpenSSL.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
constexpr SIZE_T AesKeySizeBytes = 32;
constexpr int32 AesBlockSizeBytes = 16;

using FCipherContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

class FDecryptorOpenSSL final : public IPlatformCryptoDecryptor
{
public:
	explicit FDecryptorOpenSSL(FCipherContextPtr InContext) : Context(std::move(InContext)) {}

	int32 GetUpdateBufferSizeBytes(TArrayView<const uint8> Ciphertext) const override
	{
		// CBC decryption gives one plaintext byte per ciphertext byte, and only in whole blocks, so
		// an update yields at most the whole blocks among the bytes OpenSSL still holds and the
		// new ones. With padding it may hold the last block back; without, it gives them all.
		const SIZE_T Available = static_cast<SIZE_T>(PendingBytes) + Ciphertext.size();
		const SIZE_T WholeBlocks = Available - Available % AesBlockSizeBytes;
		return static_cast<int32>(std::min<SIZE_T>(WholeBlocks, std::numeric_limits<int32>::max()));
	}

	EPlatformCryptoResult Update(TArrayView<const uint8> Ciphertext, TArrayView<uint8> OutPlaintext, int32& OutPlaintextBytesWritten) override
	{
		OutPlaintextBytesWritten = 0;
		// OpenSSL writes to the output without knowing its size, so the room is checked here.
		if (bFinalized || Ciphertext.size() > MaxUpdateBytes || OutPlaintext.size() < static_cast<SIZE_T>(GetUpdateBufferSizeBytes(Ciphertext)))
		{
			return EPlatformCryptoResult::Failure;
		}
		int Written = 0;
		if (EVP_DecryptUpdate(Context.get(), OutPlaintext.data(), &Written, Ciphertext.data(), static_cast<int>(Ciphertext.size())) != 1)
		{
			return EPlatformCryptoResult::Failure;
		}
		PendingBytes += static_cast<int32>(Ciphertext.size()) - Written;
		OutPlaintextBytesWritten = Written;
		return EPlatformCryptoResult::Success;
	}

	int32 GetFinalizeBufferSizeBytes() const override
	{
		return AesBlockSizeBytes;
	}

	EPlatformCryptoResult Finalize(TArrayView<uint8> OutPlaintext, int32& OutPlaintextBytesWritten) override
	{
		OutPlaintextBytesWritten = 0;
		if (bFinalized || OutPlaintext.size() < static_cast<SIZE_T>(GetFinalizeBufferSizeBytes()))
		{
			return EPlatformCryptoResult::Failure;
		}
		bFinalized = true;
		int Written = 0;
		if (EVP_DecryptFinal_ex(Context.get(), OutPlaintext.data(), &Written) != 1)
		{
			return EPlatformCryptoResult::Failure;
		}
		OutPlaintextBytesWritten = Written;
		return EPlatformCryptoResult::Success;
	}

private:
	// Keeps the pending bytes plus one update's output within an int32.
	static constexpr SIZE_T MaxUpdateBytes = std::numeric_limits<int32>::max() - AesBlockSizeBytes;

	FCipherContextPtr Context;
	// Ciphertext bytes OpenSSL has taken but not yet decrypted into the output.
	int32 PendingBytes = 0;
	bool bFinalized = false;
};
} // namespace

TUniquePtr<IPlatformCryptoDecryptor> FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(TArrayView<const uint8> Key,
	TArrayView<const uint8> InitializationVector, EPlatformCryptoPaddingScheme PaddingScheme)
{
	if (Key.size() != AesKeySizeBytes || InitializationVector.size() != static_cast<SIZE_T>(AesBlockSizeBytes))
	{
		return nullptr;
	}
	FCipherContextPtr Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
	const int PaddingFlag = PaddingScheme == EPlatformCryptoPaddingScheme::NoPadding ? 0 : 1;
	if (!Context || EVP_DecryptInit_ex(Context.get(), EVP_aes_256_cbc(), nullptr, Key.data(), InitializationVector.data()) != 1
		|| EVP_CIPHER_CTX_set_padding(Context.get(), PaddingFlag) != 1)
	{
		return nullptr;
	}
	return MakeUnique<FDecryptorOpenSSL>(std::move(Context));
}
