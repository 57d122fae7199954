#pragma once

#include "Containers/ArrayView.h"
#include "HAL/Platform.h"

enum class EPlatformCryptoResult
{
	Success,
	Failure,
};

enum class EPlatformCryptoPaddingScheme
{
	// The cipher's own default: PKCS#7 for AES-CBC.
	Default,
	// Whole blocks in, whole blocks out; padding is neither checked nor removed.
	NoPadding,
	PKCS7,
};

// A streaming decryptor: any number of Update calls, then one Finalize.
class IPlatformCryptoDecryptor
{
public:
	virtual ~IPlatformCryptoDecryptor() = default;

	// The output room the next Update over this ciphertext needs at most.
	virtual int32 GetUpdateBufferSizeBytes(TArrayView<const uint8> Ciphertext) const = 0;
	// Decrypts what it can; Failure when OutPlaintext is smaller than GetUpdateBufferSizeBytes.
	// OutPlaintext may start at the same byte as Ciphertext (decryption in place), so that a large
	// ciphertext needs no second buffer; the two must not overlap otherwise.
	virtual EPlatformCryptoResult Update(TArrayView<const uint8> Ciphertext, TArrayView<uint8> OutPlaintext, int32& OutPlaintextBytesWritten) = 0;
	virtual int32 GetFinalizeBufferSizeBytes() const = 0;
	// Decrypts the rest and checks and removes the padding, if any.
	virtual EPlatformCryptoResult Finalize(TArrayView<uint8> OutPlaintext, int32& OutPlaintextBytesWritten) = 0;
};
