#include "CorvaneCUEDataAsset.h"

#include "CorvanePluginSettings.h"
#include "DMXSubsystem.h"
#include "Misc/FileHelper.h"
#include "Misc/ScopedSlowTask.h"
#include "PlatformCrypto/EncryptionContextOpenSSL.h"
#include "Serialization/Archive.h"

#include <algorithm>
#include <cstring>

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

	TArray<uint8> File;
	if (!FFileHelper::LoadFileToArray(File, *CUEPath.FilePath) || File.Num() < InitializationVectorSize)
	{
		return false;
	}
	// Decrypted in place: the plaintext takes the ciphertext's bytes, so a large recording is held
	// in memory once. A decryptor that cannot be made or fails leaves no plaintext, which the magic
	// check below turns away like a wrong key.
	const TConstArrayView<uint8> Vector(File.GetData(), InitializationVectorSize);
	const TArrayView<uint8> Ciphertext(File.GetData() + InitializationVectorSize, File.Num() - InitializationVectorSize);
	int32 PlaintextSize = 0;
	if (TUniquePtr<IPlatformCryptoDecryptor> Decryptor = FEncryptionContextOpenSSL::CreateDecryptor_AES_256_CBC(Key.Bytes, Vector, EPlatformCryptoPaddingScheme::NoPadding))
	{
		// Padding is never checked: the cipher is not finalised and its result code not consulted.
		(void)Decryptor->Update(Ciphertext, Ciphertext, PlaintextSize);
	}
	return ImportEncryptedPlaintext(*DMXSubsystem, TConstArrayView<uint8>(Ciphertext.data(), static_cast<SIZE_T>(PlaintextSize)));
}

bool UCorvaneCUEDataAsset::ImportEncryptedPlaintext(const UDMXSubsystem& DMXSubsystem, TConstArrayView<uint8> Plaintext)
{
	if (Plaintext.size() < static_cast<SIZE_T>(EncryptedHeaderSize) || std::memcmp(Plaintext.data(), EncryptedMagic, CheckedMagicLength) != 0)
	{
		return false;
	}
	const int32 FrameCount = ReadHeaderInt(DMXSubsystem, Plaintext.data(), FrameCountOffset);
	// Kept from here on, even when the rest of the header or the data turns out to be unusable.
	FramesNum = FrameCount;
	const int32 PacketsPerFrame = ReadHeaderInt(DMXSubsystem, Plaintext.data(), PacketsPerFrameOffset);
	if (Plaintext[FormatByteOffset] != FormatByte)
	{
		return false;
	}
	// Both factors fit in 32 bits, so their product cannot overflow 64; comparing packet counts
	// keeps the multiplication by the record size within range as well.
	const int64 PacketCount = static_cast<int64>(FrameCount) * PacketsPerFrame;
	const int64 Remaining = static_cast<int64>(Plaintext.size()) - EncryptedHeaderSize;
	if (PacketCount < 0 || PacketCount > Remaining / PacketSize)
	{
		return false;
	}
	return ImportDMXData(Plaintext.subspan(EncryptedHeaderSize, static_cast<SIZE_T>(PacketCount * PacketSize)));
}

bool UCorvaneCUEDataAsset::ImportDecryptedByCUEPath()
{
	if (CUEPath.FilePath.IsEmpty())
	{
		return false;
	}
	TArray<uint8> File;
	if (!FFileHelper::LoadFileToArray(File, *CUEPath.FilePath))
	{
		return false;
	}
	return ImportDMXData(File);
}

bool UCorvaneCUEDataAsset::ImportDMXData(TConstArrayView<uint8> Data)
{
	if (Data.size() % PacketSize != 0)
	{
		return false;
	}
	const int32 PacketCount = static_cast<int32>(Data.size() / PacketSize);
	Rows.Empty(PacketCount);
	bRowIndexValid = false;

	// A large recording takes a while: whoever shows progress sees it advance by the hundredth.
	constexpr int32 ProgressSteps = 100;
	const int32 PacketsPerStep = FMath::Max(1, PacketCount / ProgressSteps);
	FScopedSlowTask Progress(static_cast<float>(FMath::Max(1, PacketCount / PacketsPerStep)), FText::FromString("Reading DMX packets"));

	int32 FrameCounter = 0;
	uint16 PreviousUniverse = 0;
	for (int32 PacketIndex = 0; PacketIndex < PacketCount; ++PacketIndex)
	{
		if (PacketIndex % PacketsPerStep == 0)
		{
			Progress.EnterProgressFrame(1.0f);
		}
		const uint8* Packet = Data.data() + static_cast<SIZE_T>(PacketIndex) * PacketSize;
		const uint16 Universe = static_cast<uint16>(Packet[UniverseOffset] | (Packet[UniverseOffset + 1] << 8));
		FCorvaneCUEDataAssetRow& Row = Rows.Emplace_GetRef();
		Row.PacketIndex = PacketIndex;
		Row.FrameIndex = FrameCounter;
		Row.Universe = Universe;
		Row.DMXData.assign(Packet + DMXDataOffset, Packet + DMXDataOffset + DMXDataSize);
		// A frame ends with the packet whose universe is lower than the one before: that packet
		// still belongs to it, the next one starts the new frame.
		if (Universe < PreviousUniverse)
		{
			++FrameCounter;
		}
		PreviousUniverse = Universe;
	}

	LastFrameIndex = FrameCounter;
	FramesNum = FrameCounter + 1;
	DurationSeconds = FrameRate > 0.0f ? static_cast<float>(FramesNum) / FrameRate : 0.0f;
	return true;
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
