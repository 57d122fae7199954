#pragma once

#include "PlatformCrypto/PlatformCryptoTypes.h"
#include "Templates/SharedPointer.h"

// Ciphers from OpenSSL's libcrypto.
class FEncryptionContextOpenSSL
{
public:
	// Null when the key is not 32 bytes, the initialisation vector not 16, or OpenSSL refuses.
	static TUniquePtr<IPlatformCryptoDecryptor> CreateDecryptor_AES_256_CBC(TArrayView<const uint8> Key,
		TArrayView<const uint8> InitializationVector, EPlatformCryptoPaddingScheme PaddingScheme = EPlatformCryptoPaddingScheme::Default);
};
