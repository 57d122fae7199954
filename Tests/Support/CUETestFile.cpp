/*
 * Builds byte-level test inputs: packet records whose channel values follow a formula, a
 * fixed-size file header, and files encrypted by running the openssl command-line tool. Packets
 * concatenates Packet records, and Header lays out counts and a format byte in a fixed 1024-byte
 * block. The encryption writer puts the vector's raw bytes at the start of the output file and
 * appends the openssl ciphertext after them, using hex key and vector strings.
 */
#include "CUETestFile.h"

#include "Misc/Base64.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace CUETestFile
{
const char* const KeyHex = "3f1c9a27d45be86013f7a2c94e5d0b6871a93c2ef04d58b6279e1ac3d5f08b4e";
const char* const VectorHex = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

namespace
{
std::string HexToBytes(const char* Hex)
{
	std::string Bytes;
	// Reads two hex digits at a time; a trailing odd digit is ignored, and a non-hex pair makes
	// std::stoi throw.
	for (SIZE_T Index = 0; Hex[Index] && Hex[Index + 1]; Index += 2)
	{
		Bytes.push_back(static_cast<char>(std::stoi(std::string(Hex + Index, 2), nullptr, 16)));
	}
	return Bytes;
}

std::string Quoted(const std::string& Path)
{
	std::string Out = "'";
	for (char Character : Path)
	{
		// Shell single-quoting: each quote in the path becomes the sequence close quote, escaped
		// quote, reopen quote.
		Out += Character == '\'' ? std::string("'\\''") : std::string(1, Character);
	}
	return Out + "'";
}
} // namespace

uint8 ChannelValue(int32 PacketIndex, int32 Channel)
{
	// The result wraps modulo 256; for example, packet 1 on channel 2 gives 31 + 14 + 3 = 48.
	return static_cast<uint8>(PacketIndex * 31 + Channel * 7 + 3);
}

std::string Packet(int32 PacketIndex, uint16 Universe, uint16 PayloadLength)
{
	// An 18-byte header followed by 512 channel bytes; bytes left unset stay zero.
	std::string Record(530, '\0');
	std::memcpy(Record.data(), "Art-Net\0", 8);
	Record[8] = 0x00; // OpDmx, little-endian
	Record[9] = 0x50;
	Record[11] = 14; // protocol version
	Record[12] = static_cast<char>(PacketIndex);
	Record[14] = static_cast<char>(Universe & 0xFF);
	Record[15] = static_cast<char>(Universe >> 8);
	// The length field is big-endian in ArtDmx.
	Record[16] = static_cast<char>(PayloadLength >> 8);
	Record[17] = static_cast<char>(PayloadLength & 0xFF);
	for (int32 Channel = 0; Channel < 512; ++Channel)
	{
		Record[18 + Channel] = static_cast<char>(ChannelValue(PacketIndex, Channel));
	}
	return Record;
}

std::string Packets(const std::vector<uint16>& Universes)
{
	std::string Bytes;
	Bytes.reserve(Universes.size() * 530);
	for (SIZE_T Index = 0; Index < Universes.size(); ++Index)
	{
		// Calls Packet without a payload length, so the declared default applies; the packet index
		// is the position in Universes.
		Bytes += Packet(static_cast<int32>(Index), Universes[Index]);
	}
	return Bytes;
}

std::string Header(const FHeader& In)
{
	std::string Bytes(1024, static_cast<char>(0xA5));
	// Magic is cut at 12 bytes, and a shorter magic leaves the 0xA5 fill bytes after it.
	std::memcpy(Bytes.data(), In.Magic.data(), std::min<SIZE_T>(In.Magic.size(), 12));
	const uint32 FrameCount = static_cast<uint32>(In.FrameCount);
	const uint32 PacketsPerFrame = static_cast<uint32>(In.PacketsPerFrame);
	for (int32 Byte = 0; Byte < 4; ++Byte)
	{
		// Both counts are stored little-endian, at offsets 12 and 16.
		Bytes[12 + Byte] = static_cast<char>(FrameCount >> (8 * Byte));
		Bytes[16 + Byte] = static_cast<char>(PacketsPerFrame >> (8 * Byte));
	}
	Bytes[20] = static_cast<char>(In.Format);
	return Bytes;
}

std::string KeyBase64()
{
	const std::string Key = HexToBytes(KeyHex);
	// Base64 of the raw key bytes rather than of the hex text.
	return FBase64::Encode(reinterpret_cast<const uint8*>(Key.data()), static_cast<int32>(Key.size())).ToStdString();
}

bool WriteEncryptedWithOpenSSL(const std::string& Plaintext, const std::string& Path, bool bPad, const char* Key, const char* Vector)
{
	const std::string PlainPath = Path + ".plain";
	{
		std::ofstream Plain(PlainPath, std::ios::binary | std::ios::trunc);
		Plain.write(Plaintext.data(), static_cast<std::streamsize>(Plaintext.size()));
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		const std::string VectorBytes = HexToBytes(Vector);
		Out.write(VectorBytes.data(), static_cast<std::streamsize>(VectorBytes.size()));
		if (!Plain || !Out)
		{
			return false;
		}
	}
	// Paths are shell-quoted, while Key and Vector are passed through as given; the ">>"
	// redirection appends the ciphertext after the vector bytes already written.
	const std::string Command = std::string("openssl enc -aes-256-cbc") + (bPad ? "" : " -nopad") + " -K " + Key + " -iv " + Vector + " -in "
		+ Quoted(PlainPath) + " >> " + Quoted(Path);
	const bool bOk = std::system(Command.c_str()) == 0;
	std::error_code Ignored;
	// Removal errors are ignored, so cleanup never throws or changes the result.
	std::filesystem::remove(PlainPath, Ignored);
	return bOk;
}
} // namespace CUETestFile
