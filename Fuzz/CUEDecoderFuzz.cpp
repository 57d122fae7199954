// Feeds arbitrary bytes to the CUE decoder: once as the decrypted plaintext of the encrypted form
// (header, then the records it announces) and once as plain packet records. Each successful
// import must leave rows that agree with the frame values.
//
// With CORVANE_CUE_FUZZ_SEEDS=<folder> set, the first run writes a starting corpus there.

#include "FuzzTargetSetup.h"
#include "CUETestFile.h"
#include "CorvaneCUEDataAsset.h"
#include "DMXSubsystem.h"
#include "Logging/LogMacros.h"

#include <cstdlib>
#include <fstream>

namespace
{
class UCUEDecoderAccess : public UCorvaneCUEDataAsset
{
	DECLARE_CLASS(UCUEDecoderAccess, UCorvaneCUEDataAsset)
	using UCorvaneCUEDataAsset::ImportDMXData;
	using UCorvaneCUEDataAsset::ImportEncryptedPlaintext;
};
IMPLEMENT_CLASS(UCUEDecoderAccess)
{
}

// The fuzzer's bytes as the plaintext the decryptor would give.
class FPlaintextBytes final : public ICUEPlaintext
{
public:
	explicit FPlaintextBytes(TConstArrayView<uint8> InBytes) : Bytes(InBytes) {}
	int64 Num() const override { return static_cast<int64>(Bytes.size()); }
	bool Read(int64 Offset, int64 Size, TArray<uint8>& Piece) override
	{
		if (Offset < 0 || Size < 0 || Size > Num() - Offset)
		{
			return false;
		}
		Piece.assign(Bytes.begin() + Offset, Bytes.begin() + Offset + Size);
		return true;
	}

private:
	TConstArrayView<uint8> Bytes;
};

void WriteSeeds(const std::string& Folder)
{
	const std::string Records = CUETestFile::Packets({0, 1, 2, 0, 1, 2});
	const std::pair<const char*, std::string> Seeds[] = {
		{"header-and-records", CUETestFile::Header({.FrameCount = 2, .PacketsPerFrame = 3}) + Records},
		{"header-claims-too-much", CUETestFile::Header({.FrameCount = 9, .PacketsPerFrame = 3}) + Records},
		{"records", Records},
		{"one-record", CUETestFile::Packet(0, 0x0102, 7)},
	};
	for (const auto& [Name, Bytes] : Seeds)
	{
		std::ofstream(Folder + "/" + Name, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
	}
}

void CheckRows(const UCorvaneCUEDataAsset& Asset)
{
	int32 PreviousFrame = 0;
	for (int32 Index = 0; Index < Asset.Rows.Num(); ++Index)
	{
		const FCorvaneCUEDataAssetRow& Row = Asset.Rows[Index];
		if (Row.PacketIndex != Index || Row.FrameIndex < PreviousFrame || Row.FrameIndex > Asset.LastFrameIndex || Row.DMXData.Num() != 512
			|| Asset.FindRow(Row.FrameIndex, Row.Universe) == nullptr)
		{
			std::abort();
		}
		PreviousFrame = Row.FrameIndex;
	}
	if (Asset.FramesNum != Asset.LastFrameIndex + 1)
	{
		std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget("CORVANE_CUE_FUZZ_SEEDS", &WriteSeeds);
	(void)bInitialized;
	const UDMXSubsystem& DMXSubsystem = *UDMXSubsystem::StaticClass()->GetDefaultObject<UDMXSubsystem>();
	const TConstArrayView<uint8> Bytes(Data, Size);
	UCUEDecoderAccess* Asset = NewObject<UCUEDecoderAccess>();
	FPlaintextBytes Plaintext(Bytes);
	if (Asset->ImportEncryptedPlaintext(DMXSubsystem, Plaintext))
	{
		CheckRows(*Asset);
	}
	if (Asset->ImportDMXData(Bytes))
	{
		CheckRows(*Asset);
	}
	Asset->MarkAsGarbage();
	CollectGarbage();
	return 0;
}
