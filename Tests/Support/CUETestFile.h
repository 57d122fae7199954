#pragma once

#include "CoreMinimal.h"

#include <string>
#include <vector>

// Builds CUE recordings for tests, fuzz seeds and benchmarks: packet records, the header of the
// encrypted form, and encrypted files made by OpenSSL's command line (an encoder we did not write).
namespace CUETestFile
{
// Channel values differ per packet and channel, so that a row carrying another packet's data or
// shifted channels is told apart.
uint8 ChannelValue(int32 PacketIndex, int32 Channel);

// One 530-byte record: an ArtDmx-like packet with the universe at bytes 14..15 (little-endian),
// the given payload-length field and ChannelValue(PacketIndex, 0..511) from byte 18.
std::string Packet(int32 PacketIndex, uint16 Universe, uint16 PayloadLength = 512);
// Records for the universes in order, packet indices from 0.
std::string Packets(const std::vector<uint16>& Universes);

struct FHeader
{
	std::string Magic = "Quorvathine";
	int32 FrameCount = 0;
	int32 PacketsPerFrame = 0;
	uint8 Format = 200;
};
// The 1024-byte header of the encrypted form's plaintext; unread bytes are filled with 0xA5.
std::string Header(const FHeader& Header);

// A 32-byte key and a 16-byte vector, as hexadecimal text for OpenSSL's command line.
extern const char* const KeyHex;
extern const char* const VectorHex;
// KeyHex as the 44 Base64 characters of the plugin settings.
std::string KeyBase64();

// Encrypts Plaintext with `openssl enc -aes-256-cbc` (PKCS#7 padding unless bPad is false, which
// needs a whole number of blocks) and writes the vector followed by the ciphertext to Path.
// False when the command fails.
bool WriteEncryptedWithOpenSSL(const std::string& Plaintext, const std::string& Path, bool bPad = true,
	const char* Key = KeyHex, const char* Vector = VectorHex);
} // namespace CUETestFile
