#include "CorvaneCUEDataAsset.h"

#include "CorvanePluginSettings.h"
#include "DMXSubsystem.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/ScopedSlowTask.h"
#include "PlatformCrypto/EncryptionContextOpenSSL.h"
#include "Serialization/Archive.h"

#include <algorithm>
#include <cstring>
#include <utility>

IMPLEMENT_STRUCT(FCorvaneCUEDataAssetRow)
{
	PROPERTY(PacketIndex);
	PROPERTY(FrameIndex);
	PROPERTY(Universe);
	PROPERTY(DMXData);
}

void FCorvaneCUEDataAssetRow::Serialize(FArchive& Ar)
{
	Ar << PacketIndex << FrameIndex << Universe;
	int32 Count = DMXData.Num();
	if (!Ar.SerializeCount(Count, 1))
	{
		DMXData.Reset();
		return;
	}
	if (Ar.IsLoading())
	{
		DMXData.SetNum(Count);
	}
	Ar.Serialize(DMXData.GetData(), Count);
}

IMPLEMENT_CLASS(UCorvaneCUEDataAsset)
{
	constexpr EPropertyFlags Shown = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	// Far too many rows to show; they are saved as they are.
	PROPERTY(Rows);
	PROPERTY(FramesNum).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(LastFrameIndex).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(FrameRate).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(DurationSeconds).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(CUEPath).Flags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly).Category("CorvaneCUEDataAsset");
}

namespace
{
// Only the first ten letters of the header's magic are compared; the eleventh may differ.
constexpr char EncryptedMagic[] = "Quorvathine";
constexpr int32 CheckedMagicLength = 10;
constexpr int32 FrameCountOffset = 12;
constexpr int32 PacketsPerFrameOffset = 16;
constexpr int32 FormatByteOffset = 20;
constexpr uint8 FormatByte = 200;

// The key is a secret: the bytes are wiped before the memory goes back to the allocator.
class FScopedKeyBytes
{
public:
	~FScopedKeyBytes()
	{
		volatile uint8* Data = Bytes.GetData();
		for (int32 Index = 0; Index < Bytes.Num(); ++Index)
		{
			Data[Index] = 0;
		}
	}
	TArray<uint8> Bytes;
};

// The configured key into Key when it is one a recording can be encrypted with.
bool LoadUsableKey(FScopedKeyBytes& Key)
{
	return UCorvanePluginSettings::GetCUEDataKeyBytes(Key.Bytes) && Key.Bytes.Num() == 32
		&& !std::all_of(Key.Bytes.begin(), Key.Bytes.end(), [](uint8 Byte) { return Byte == 0; });
}

int32 ReadHeaderInt(const UDMXSubsystem& DMXSubsystem, const uint8* Header, int32 Offset)
{
	return DMXSubsystem.BytesToInt(TArray<uint8>(Header + Offset, 4));
}

// The whole file in memory of its own, taken in large pages where the system has them: a
// recording of hundreds of megabytes read into ordinary pages spent most of its import faulting
// them in one by one. As for any whole-file read, the file must be a regular file under 2 GiB.
bool LoadCUEFile(FFileBytes& File, const FString& Filename)
{
	return IFileManager::Get().FileSize(*Filename) <= INT32_MAX && FFileHelper::LoadFileToBytes(File, *Filename) && File.Num() <= INT32_MAX;
}

// The plaintext of a ciphertext, decrypted as it is read. Only whole cipher blocks are plaintext,
// and each read decrypts the blocks it needs whole, right after those of the read before.
class FDecryptedPlaintext final : public ICUEPlaintext
{
public:
	FDecryptedPlaintext(IPlatformCryptoDecryptor& InDecryptor, TConstArrayView<uint8> Ciphertext)
		: Decryptor(InDecryptor), Blocks(Ciphertext.first(Ciphertext.size() - Ciphertext.size() % UCorvaneCUEDataAsset::CipherBlockSize))
	{
	}

	int64 Num() const override { return static_cast<int64>(Blocks.size()); }

	bool Read(int64 Offset, int64 Size, TArray<uint8>& Piece) override
	{
		constexpr int64 BlockSize = UCorvaneCUEDataAsset::CipherBlockSize;
		const int64 BlocksSize = (Size + BlockSize - 1) / BlockSize * BlockSize;
		if (Offset != Decrypted || Size < 0 || BlocksSize > Num() - Offset)
		{
			return false;
		}
		Piece.SetNum(static_cast<int32>(BlocksSize));
		int32 Written = 0;
		const TConstArrayView<uint8> Ciphertext = Blocks.subspan(static_cast<SIZE_T>(Offset), static_cast<SIZE_T>(BlocksSize));
		if (Decryptor.Update(Ciphertext, Piece, Written) != EPlatformCryptoResult::Success || Written != BlocksSize)
		{
			return false;
		}
		Decrypted += BlocksSize;
		return true;
	}

private:
	IPlatformCryptoDecryptor& Decryptor;
	TConstArrayView<uint8> Blocks;
	// CBC carries each block into the next: the blocks are decrypted in order, each once.
	int64 Decrypted = 0;
};

uint64 MakeRowKey(int32 Frame, int32 Universe)
{
	return (static_cast<uint64>(static_cast<uint32>(Frame)) << 32) | static_cast<uint32>(Universe);
}
} // namespace

bool UCorvaneCUEDataAsset::HasUsableKey()
{
	FScopedKeyBytes Key;
	return LoadUsableKey(Key);
}

bool UCorvaneCUEDataAsset::ImportByCUEPath()
{
	return ImportEncryptedByCUEPath() || ImportDecryptedByCUEPath();
}

bool UCorvaneCUEDataAsset::ImportEncryptedByCUEPath()
{
	const UDMXSubsystem* DMXSubsystem = UDMXSubsystem::GetDMXSubsystem_Pure();
	if (!IsValid(DMXSubsystem) || CUEPath.FilePath.IsEmpty())
	{
		return false;
	}
	FScopedKeyBytes Key;
	if (!LoadUsableKey(Key))
	{
		return false;
	}

	FFileBytes File;
	if (!LoadCUEFile(File, CUEPath.FilePath) || File.Num() < InitializationVectorSize)
	{
		return false;
	}
	// A decryptor that cannot be made or fails leaves no plaintext, which the magic check turns
	// away like a wrong key.
	const TConstArrayView<uint8> Vector(File.GetData(), InitializationVectorSize);
	const TUniquePtr<IPlatformCryptoDecryptor> Decryptor = FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(Key.Bytes, Vector, EPlatformCryptoPaddingScheme::NoPadding);
	if (!Decryptor)
	{
		return false;
	}
	FDecryptedPlaintext Plaintext(*Decryptor, TConstArrayView<uint8>(File.GetData() + InitializationVectorSize, static_cast<SIZE_T>(File.Num() - InitializationVectorSize)));
	return ImportEncryptedPlaintext(*DMXSubsystem, Plaintext);
}

bool UCorvaneCUEDataAsset::ImportEncryptedPlaintext(const UDMXSubsystem& DMXSubsystem, ICUEPlaintext& Plaintext)
{
	TArray<uint8> Piece;
	if (Plaintext.Num() < EncryptedHeaderSize || !Plaintext.Read(0, EncryptedHeaderSize, Piece) || std::memcmp(Piece.GetData(), EncryptedMagic, CheckedMagicLength) != 0)
	{
		return false;
	}
	const int32 FrameCount = ReadHeaderInt(DMXSubsystem, Piece.GetData(), FrameCountOffset);
	// Kept from here on, even when the rest of the header or the data turns out to be unusable.
	FramesNum = FrameCount;
	const int32 PacketsPerFrame = ReadHeaderInt(DMXSubsystem, Piece.GetData(), PacketsPerFrameOffset);
	if (Piece[FormatByteOffset] != FormatByte)
	{
		return false;
	}
	// Both factors fit in 32 bits, so their product cannot overflow 64; comparing packet counts
	// keeps the multiplication by the record size within range as well.
	const int64 PacketCount = static_cast<int64>(FrameCount) * PacketsPerFrame;
	if (PacketCount < 0 || PacketCount > (Plaintext.Num() - EncryptedHeaderSize) / PacketSize)
	{
		return false;
	}

	// The records are read a piece at a time and cut into rows while the piece is still in the
	// cache. A piece is a whole number of both cipher blocks and records, so that it starts on a
	// block and no record is split between two pieces; the plaintext after the records is never
	// read.
	constexpr int64 PieceSize = 256 * 4240;
	static_assert(PieceSize % CipherBlockSize == 0 && PieceSize % PacketSize == 0 && EncryptedHeaderSize % CipherBlockSize == 0);
	const int64 RecordsSize = PacketCount * PacketSize;
	FCUERowCutter Cutter(static_cast<int32>(PacketCount));
	for (int64 Offset = 0; Offset < RecordsSize; Offset += PieceSize)
	{
		const int64 Size = FMath::Min(RecordsSize - Offset, PieceSize);
		if (!Plaintext.Read(EncryptedHeaderSize + Offset, Size, Piece))
		{
			return false;
		}
		Cutter.Cut(TConstArrayView<uint8>(Piece.GetData(), static_cast<SIZE_T>(Size)));
	}
	TakeRows(Cutter);
	return true;
}

bool UCorvaneCUEDataAsset::ImportDecryptedByCUEPath()
{
	if (CUEPath.FilePath.IsEmpty())
	{
		return false;
	}
	FFileBytes File;
	if (!LoadCUEFile(File, CUEPath.FilePath))
	{
		return false;
	}
	return ImportDMXData(TConstArrayView<uint8>(File.GetData(), static_cast<SIZE_T>(File.Num())));
}

bool UCorvaneCUEDataAsset::ImportDMXData(TConstArrayView<uint8> Data)
{
	if (Data.size() % PacketSize != 0)
	{
		return false;
	}
	FCUERowCutter Cutter(static_cast<int32>(Data.size() / PacketSize));
	Cutter.Cut(Data);
	TakeRows(Cutter);
	return true;
}

void UCorvaneCUEDataAsset::TakeRows(FCUERowCutter& Cutter)
{
	Rows = std::move(Cutter.Rows);
	bRowIndexValid = false;
	LastFrameIndex = Cutter.GetFrameCounter();
	FramesNum = LastFrameIndex + 1;
	DurationSeconds = FrameRate > 0.0f ? static_cast<float>(FramesNum) / FrameRate : 0.0f;
}

FCUERowCutter::FCUERowCutter(int32 PacketCount)
	: PacketsPerStep(FMath::Max(1, PacketCount / ProgressSteps))
	, Progress(static_cast<float>(FMath::Max(1, PacketCount / PacketsPerStep)), FText::FromString("Reading DMX packets"))
{
	Rows.Reserve(PacketCount);
}

void FCUERowCutter::Cut(TConstArrayView<uint8> Records)
{
	using Asset = UCorvaneCUEDataAsset;
	for (SIZE_T Offset = 0; Offset + Asset::PacketSize <= Records.size(); Offset += Asset::PacketSize)
	{
		const int32 PacketIndex = Rows.Num();
		if (PacketIndex % PacketsPerStep == 0)
		{
			Progress.EnterProgressFrame(1.0f);
		}
		const uint8* Packet = Records.data() + Offset;
		const uint16 Universe = static_cast<uint16>(Packet[Asset::UniverseOffset] | (Packet[Asset::UniverseOffset + 1] << 8));
		FCorvaneCUEDataAssetRow& Row = Rows.Emplace_GetRef();
		Row.PacketIndex = PacketIndex;
		Row.FrameIndex = FrameCounter;
		Row.Universe = Universe;
		Row.DMXData.assign(Packet + Asset::DMXDataOffset, Packet + Asset::DMXDataOffset + Asset::DMXDataSize);
		// A frame ends with the packet whose universe is lower than the one before: that packet
		// still belongs to it, the next one starts the new frame.
		if (Universe < PreviousUniverse)
		{
			++FrameCounter;
		}
		PreviousUniverse = Universe;
	}
}

const FCorvaneCUEDataAssetRow* UCorvaneCUEDataAsset::FindRow(int32 Frame, int32 Universe) const
{
	if (!bRowIndexValid)
	{
		RowIndex.Reset();
		RowIndex.Reserve(Rows.Num());
		for (int32 Index = 0; Index < Rows.Num(); ++Index)
		{
			RowIndex.Add(FRowKey{MakeRowKey(Rows[Index].FrameIndex, Rows[Index].Universe), Index});
		}
		// Stable, so that of several rows with one pair the first stays in front and is kept.
		RowIndex.StableSort([](const FRowKey& A, const FRowKey& B) { return A.FrameAndUniverse < B.FrameAndUniverse; });
		RowIndex.erase(std::unique(RowIndex.begin(), RowIndex.end(), [](const FRowKey& A, const FRowKey& B) { return A.FrameAndUniverse == B.FrameAndUniverse; }),
			RowIndex.end());
		bRowIndexValid = true;
	}
	const uint64 Key = MakeRowKey(Frame, Universe);
	const auto Found = std::lower_bound(RowIndex.begin(), RowIndex.end(), Key, [](const FRowKey& Entry, uint64 Value) { return Entry.FrameAndUniverse < Value; });
	if (Found == RowIndex.end() || Found->FrameAndUniverse != Key)
	{
		return nullptr;
	}
	return &Rows[Found->RowIndex];
}

void UCorvaneCUEDataAsset::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	if (Ar.IsLoading())
	{
		bRowIndexValid = false;
	}
}
