#pragma once

#include "Containers/ArrayView.h"
#include "DMXProtocolCommon.h"
#include "Engine/DataAsset.h"
#include "Misc/ScopedSlowTask.h"
#include "UObject/Reflection.h"

class UDMXSubsystem;

// One DMX packet of a recorded CUE: a whole universe of one frame.
struct FCorvaneCUEDataAssetRow
{
	DECLARE_STRUCT(FCorvaneCUEDataAssetRow)

	// Position in the recording's packet stream, from 0.
	int32 PacketIndex = -1;
	int32 FrameIndex = -1;
	int32 Universe = -1;
	// Channels 1 to 512 of the universe.
	TArray<uint8> DMXData;

	// Saved as the four members back to back, the channels as one block: a recording holds
	// hundreds of thousands of rows, and tagging each member of each row would cost more than the
	// numbers themselves and slow loading down.
	void Serialize(FArchive& Ar);
};

// A CUE recorded by the designer: its DMX packets in recording order, frame by frame.
//
// A CUE file is either encrypted (a 16-byte AES vector, then AES-256-CBC ciphertext of a 1024-byte
// header followed by the packet records) or plain (packet records back to back). A packet record
// is 530 bytes laid out as an ArtDmx packet: the universe at offset 14 (16-bit little-endian) and
// the 512 channel values from offset 18.
class UCorvaneCUEDataAsset : public UDataAsset
{
	DECLARE_CLASS(UCorvaneCUEDataAsset, UDataAsset)

	// The designer records at this rate.
	static constexpr float FrameRateDefault = 44.0f;
	static constexpr int32 PacketSize = 530;
	static constexpr int32 UniverseOffset = 14;
	static constexpr int32 DMXDataOffset = 18;
	static constexpr int32 DMXDataSize = DMX_UNIVERSE_SIZE;
	static constexpr int32 EncryptedHeaderSize = 1024;
	static constexpr int32 InitializationVectorSize = 16;
	static constexpr int32 CipherBlockSize = 16;

	// Imports the file named by CUEPath, encrypted or else plain. Nothing is logged and the
	// package is neither marked nor saved; the key never leaves this call.
	bool ImportByCUEPath();

	float GetDurationSeconds() const { return DurationSeconds; }

	// Whether the configured CUE key is one the encrypted form can be decoded with: 32 bytes, not
	// all zero. The bytes are wiped before this returns.
	static bool HasUsableKey();

	// The first row, in row order, of that frame and universe; null when the universe has no data
	// in the frame. The lookup index is built on the first call after the rows changed by an
	// import or a load, so that playback does not scan the rows for every universe of every frame.
	const FCorvaneCUEDataAssetRow* FindRow(int32 Frame, int32 Universe) const;

	void Serialize(FArchive& Ar) override;

	TArray<FCorvaneCUEDataAssetRow> Rows;
	int32 FramesNum = 0;
	int32 LastFrameIndex = -1;
	float FrameRate = FrameRateDefault;
	float DurationSeconds = 0.0f;
	FFilePath CUEPath;

protected:
	bool ImportEncryptedByCUEPath();
	bool ImportDecryptedByCUEPath();
	// The encrypted form once decrypted: checks the header, keeps its frame count in FramesNum and
	// imports the records it announces.
	bool ImportEncryptedPlaintext(const UDMXSubsystem& DMXSubsystem, class ICUEPlaintext& Plaintext);
	// Rebuilds the rows and the frame values from packet records; false, changing nothing, when
	// the data is not a whole number of records.
	bool ImportDMXData(TConstArrayView<uint8> Data);
	// The rows a cutter made replace the asset's, with the frame values they give.
	void TakeRows(class FCUERowCutter& Cutter);

private:
	struct FRowKey
	{
		uint64 FrameAndUniverse;
		int32 RowIndex;
	};
	// Sorted by FrameAndUniverse, one entry per pair: the first row that has it.
	mutable TArray<FRowKey> RowIndex;
	mutable bool bRowIndexValid = false;
};

// The plaintext of the encrypted form, read a piece at a time so that a large recording is never
// decrypted whole.
class ICUEPlaintext
{
public:
	virtual ~ICUEPlaintext() = default;
	virtual int64 Num() const = 0;
	// Puts the Size bytes from Offset at the start of Piece, which may hold more after them. The
	// pieces are read in order, each starting where the one before ended, at a multiple of 16.
	// False when they cannot be had.
	virtual bool Read(int64 Offset, int64 Size, TArray<uint8>& Piece) = 0;
};

// Cuts packet records into rows, in as many pieces of whole records as they come, and counts the
// frames as the rows go by: a frame ends with a packet whose universe is lower than the one before.
class FCUERowCutter
{
public:
	explicit FCUERowCutter(int32 PacketCount);
	void Cut(TConstArrayView<uint8> Records);
	int32 GetFrameCounter() const { return FrameCounter; }

	TArray<FCorvaneCUEDataAssetRow> Rows;

private:
	// A large recording takes a while: whoever shows progress sees it advance by the hundredth.
	static constexpr int32 ProgressSteps = 100;

	int32 FrameCounter = 0;
	uint16 PreviousUniverse = 0;
	int32 PacketsPerStep;
	FScopedSlowTask Progress;
};
