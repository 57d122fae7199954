/*
 * Tests UCorvaneCUEDataAsset, which imports a recording of DMX packets in either of two forms. The
 * plain form is whole 530-byte records. The encrypted form is a 16-byte vector followed by
 * ciphertext of a 1024-byte header and then the records. A subclass exposes the protected import
 * steps, and FCUEState captures rows, frame counter and duration so each outcome is compared in
 * one expression. A row whose universe is lower than the previous row's ends the current frame,
 * and the next row starts a new one. The fixture runs an engine and writes the test key into the
 * editor config, which the encrypted form needs.
 */
#include "CUETestFile.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvanePluginTestProject.h"
#include "DMXSubsystem.h"
#include "EditorAssetLibrary.h"
#include "Engine/Engine.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "UObject/Package.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
// Every config write starts with this section, so the key line that follows it is read as a plugin
// setting.
const char* const SettingsSection = "[/Script/CorvanePlugin.CorvanePluginSettings]\n";

// Opens the protected import steps to the tests.
class UCorvaneCUEDataAssetAccess : public UCorvaneCUEDataAsset
{
	// Adds no members and only widens access, so the asset behaves as its base class does.
	DECLARE_CLASS(UCorvaneCUEDataAssetAccess, UCorvaneCUEDataAsset)
	using UCorvaneCUEDataAsset::ImportDecryptedByCUEPath;
	using UCorvaneCUEDataAsset::ImportDMXData;
	using UCorvaneCUEDataAsset::ImportEncryptedByCUEPath;
};

// What an asset holds after an import, compared as a whole so that a failure shows every field.
struct FCUEState
{
	// One entry per row, in row order.
	std::vector<int32> PacketIndices;
	std::vector<int32> FrameIndices;
	std::vector<int32> Universes;
	int32 FramesNum;
	// -1 on an asset that has never imported, as the Untouched state below shows.
	int32 LastFrameIndex;
	float DurationSeconds;

	// The defaulted comparison covers all six fields, and operator<< below lets gtest print both
	// states when they differ.
	bool operator==(const FCUEState&) const = default;
};

std::ostream& operator<<(std::ostream& Stream, const FCUEState& State)
{
	auto List = [&Stream](const char* Name, const std::vector<int32>& Values) {
		Stream << Name << " [";
		for (int32 Value : Values)
		{
			Stream << Value << ' ';
		}
		Stream << "] ";
	};
	List("packets", State.PacketIndices);
	List("frames", State.FrameIndices);
	List("universes", State.Universes);
	return Stream << "FramesNum " << State.FramesNum << " LastFrameIndex " << State.LastFrameIndex << " DurationSeconds " << State.DurationSeconds;
}

FCUEState StateOf(const UCorvaneCUEDataAsset* Asset)
{
	FCUEState State{{}, {}, {}, Asset->FramesNum, Asset->LastFrameIndex, Asset->DurationSeconds};
	for (const FCorvaneCUEDataAssetRow& Row : Asset->Rows)
	{
		State.PacketIndices.push_back(Row.PacketIndex);
		State.FrameIndices.push_back(Row.FrameIndex);
		State.Universes.push_back(Row.Universe);
	}
	return State;
}

std::vector<int32> Sequence(int32 Count)
{
	// Gives 0 to Count - 1, the packet indices when every record in a file becomes a row.
	std::vector<int32> Values(static_cast<SIZE_T>(Count));
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Values[static_cast<SIZE_T>(Index)] = Index;
	}
	return Values;
}

// Every row carries its own packet's 512 channel values, channel 1 first.
void ExpectDMXDataOfPackets(const UCorvaneCUEDataAsset* Asset, const char* Name)
{
	for (const FCorvaneCUEDataAssetRow& Row : Asset->Rows)
	{
		// ASSERT returns from this helper at the first wrong value, so a bad row reports once
		// rather than up to 512 times.
		ASSERT_EQ(Row.DMXData.Num(), 512) << Name;
		for (int32 Channel = 0; Channel < 512; ++Channel)
		{
			ASSERT_EQ(Row.DMXData[Channel], CUETestFile::ChannelValue(Row.PacketIndex, Channel)) << Name << ": packet " << Row.PacketIndex << " channel " << Channel;
		}
	}
}

std::string HeaderFor(int32 FrameCount, int32 PacketsPerFrame)
{
	// The header fields not named here keep their defaults, which the tests rely on to form a
	// valid header.
	return CUETestFile::Header({.FrameCount = FrameCount, .PacketsPerFrame = PacketsPerFrame});
}
} // namespace

IMPLEMENT_CLASS(UCorvaneCUEDataAssetAccess)
{
}

// An engine with its DMX subsystem runs, and the key of the test files is configured.
class FCorvaneCUEDataAssetTest : public FCorvanePluginTest
{
protected:
	void SetUp() override
	{
		FCorvanePluginTest::SetUp();
		// The test key is written before the engine starts; encrypted imports need both the key
		// and the engine's DMX subsystem.
		WriteEditorConfig(std::string(SettingsSection) + "CUEDataKeyBase64=" + CUETestFile::KeyBase64() + "\n");
		GEngine = NewObject<UEngine>();
		GEngine->Init();
	}

	void TearDown() override
	{
		// A test may already have stopped the engine, and stopping it again would go through a
		// null GEngine.
		if (GEngine)
		{
			StopEngine();
		}
		FCorvanePluginTest::TearDown();
	}

	static void StopEngine()
	{
		// Shuts the engine down, marks it for collection and clears the global before collecting,
		// so no pointer to it outlives the collection.
		GEngine->PreExit();
		GEngine->MarkAsGarbage();
		GEngine = nullptr;
		CollectGarbage();
	}

	UCorvaneCUEDataAssetAccess* NewCUE(const FString& Path)
	{
		UCorvaneCUEDataAssetAccess* Asset = NewObject<UCorvaneCUEDataAssetAccess>();
		// Only the path is set; the asset is not imported yet.
		Asset->CUEPath.FilePath = Path;
		return Asset;
	}

	// bPad false leaves off cipher padding, so the plaintext must then be a whole number of
	// 16-byte blocks.
	FString WriteEncrypted(const char* Name, const std::string& Plaintext, bool bPad = true, const char* Key = CUETestFile::KeyHex)
	{
		const FString Path = Temp / Name;
		EXPECT_TRUE(CUETestFile::WriteEncryptedWithOpenSSL(Plaintext, Path.ToStdString(), bPad, Key)) << Name;
		return Path;
	}
};

TEST_F(FCorvaneCUEDataAssetTest, PlainRecordsBecomeRowsWithFramesStartingAfterEachUniverseDrop)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint16> Universes;
		std::vector<int32> ExpectedFrames;
		int32 ExpectedLastFrameIndex;
	};
	// "Universe 0 closes each frame" drops at records 3 and 7, so LastFrameIndex is 2 although no
	// row lies in frame 2. In "universes compare unsigned", 65535 to 258 is a drop, 258 to 32768
	// is a rise and 32768 to 32767 is a drop. That makes two drops, while a signed compare would
	// take 65535 as -1.
	const FCase Cases[] = {
		{"no records", {}, {}, 0},
		{"three universes, three frames", {0, 1, 2, 0, 1, 2, 0, 1, 2}, {0, 0, 0, 0, 1, 1, 1, 2, 2}, 2},
		{"universe 0 closes each frame", {1, 2, 3, 0, 1, 2, 3, 0}, {0, 0, 0, 0, 1, 1, 1, 1}, 2},
		{"a single universe never drops", {5, 5, 5, 5}, {0, 0, 0, 0}, 0},
		{"universes compare unsigned", {0xFFFF, 0x0102, 0x8000, 0x7FFF}, {0, 0, 1, 1}, 2},
		{"equal universes in a row stay in the frame", {3, 3, 1, 1, 2}, {0, 0, 0, 1, 1}, 1},
	};
	for (const FCase& Case : Cases)
	{
		// Each case overwrites the same file name, so one asset's import never sees another case's
		// records.
		const FString Path = Temp.WriteFile("plain.cue", CUETestFile::Packets(Case.Universes));
		UCorvaneCUEDataAssetAccess* Asset = NewCUE(Path);
		ASSERT_TRUE(Asset->ImportByCUEPath()) << Case.Name;
		const int32 Count = static_cast<int32>(Case.Universes.size());
		// FramesNum is LastFrameIndex + 1, and the duration is FramesNum divided by 44, the rate a
		// new asset has.
		const FCUEState Expected{Sequence(Count), Case.ExpectedFrames, std::vector<int32>(Case.Universes.begin(), Case.Universes.end()), Case.ExpectedLastFrameIndex + 1,
			Case.ExpectedLastFrameIndex, static_cast<float>(Case.ExpectedLastFrameIndex + 1) / 44.0f};
		EXPECT_EQ(StateOf(Asset), Expected) << Case.Name;
		EXPECT_EQ(Asset->GetDurationSeconds(), Expected.DurationSeconds) << Case.Name;
		ExpectDMXDataOfPackets(Asset, Case.Name);
		EXPECT_EQ(Asset->CUEPath.FilePath, Path) << "an import never changes the path";
		EXPECT_EQ(Asset->FrameRate, 44.0f) << "an import never changes the rate";
	}
}

TEST_F(FCorvaneCUEDataAssetTest, RecordsAreReadByTheirUniverseBytesAndAlways512Channels)
{
	// Universe bytes 14 = 0x02 and 15 = 0x01 are universe 258; the payload-length field is not read.
	std::string Bytes;
	// Ranges from the full 512 down to 0 and up to 0xFFFF; every row still gets exactly 512
	// channels.
	const uint16 PayloadLengths[] = {512, 2, 0, 0xFFFF};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Bytes += CUETestFile::Packet(Index, 0x0102, PayloadLengths[Index]);
	}
	UCorvaneCUEDataAssetAccess* Asset = NewCUE(Temp.WriteFile("lengths.cue", Bytes));
	ASSERT_TRUE(Asset->ImportByCUEPath());
	ASSERT_EQ(Asset->Rows.Num(), 4);
	for (const FCorvaneCUEDataAssetRow& Row : Asset->Rows)
	{
		EXPECT_EQ(Row.Universe, 258);
	}
	ExpectDMXDataOfPackets(Asset, "payload lengths");
}

TEST_F(FCorvaneCUEDataAssetTest, DurationIsZeroWithoutAPositiveFrameRate)
{
	// With packets {1, 0} the drop at packet 1 gives 2 frames; a zero or negative rate only zeroes
	// the duration.
	const float Rates[] = {0.0f, -10.0f};
	for (float Rate : Rates)
	{
		UCorvaneCUEDataAssetAccess* Asset = NewCUE(Temp.WriteFile("rate.cue", CUETestFile::Packets({1, 0})));
		Asset->FrameRate = Rate;
		ASSERT_TRUE(Asset->ImportByCUEPath());
		EXPECT_EQ(Asset->FramesNum, 2);
		EXPECT_EQ(Asset->DurationSeconds, 0.0f) << Rate;
	}
}

TEST_F(FCorvaneCUEDataAssetTest, AFileThatIsNeitherFormLeavesTheAssetAsItWas)
{
	struct FCase
	{
		const char* Name;
		std::optional<std::string> Bytes; // none: no file at the path
	};
	// 531 bytes is one byte over a record, and "one record short of a byte" is 1059 bytes. Neither
	// is a whole number of 530-byte records, and neither holds a readable encrypted form.
	const FCase Cases[] = {
		{"531 bytes", std::string(531, 'x')},
		{"one record short of a byte", CUETestFile::Packets({1, 2}).substr(1)},
		{"ten bytes", std::string(10, 'x')},
		{"missing file", std::nullopt},
	};
	for (const FCase& Case : Cases)
	{
		// A good import comes first, so "as it was" means four rows rather than an empty asset.
		UCorvaneCUEDataAssetAccess* Asset = NewCUE(Temp.WriteFile("before.cue", CUETestFile::Packets({1, 2, 0, 1})));
		ASSERT_TRUE(Asset->ImportByCUEPath());
		const FCUEState Before = StateOf(Asset);
		Asset->CUEPath.FilePath = Case.Bytes ? Temp.WriteFile("broken.cue", *Case.Bytes) : Temp / "absent.cue";
		EXPECT_FALSE(Asset->ImportByCUEPath()) << Case.Name;
		EXPECT_EQ(StateOf(Asset), Before) << Case.Name;
		ExpectDMXDataOfPackets(Asset, Case.Name);
	}
}

TEST_F(FCorvaneCUEDataAssetTest, EncryptedFilesFromAnOutsideEncoderImportOrFallBackToPlain)
{
	const std::string Records = CUETestFile::Packets({0, 1, 0, 1, 0, 1});
	const std::vector<int32> Universes{0, 1, 0, 1, 0, 1};
	// Universes {0,1,0,1,0,1} drop at records 2 and 4, giving frames 0,0,0,1,1,2, LastFrameIndex 2
	// and 3 frames.
	const FCUEState Imported{Sequence(6), {0, 0, 0, 1, 1, 2}, Universes, 3, 2, 3.0f / 44.0f};
	const FCUEState Untouched{{}, {}, {}, 0, -1, 0.0f};
	// A header refused after its frame count was stored: FramesNum holds that count while rows
	// stay empty and LastFrameIndex stays -1.
	auto HeaderKept = [&Untouched](int32 FrameCount) {
		FCUEState State = Untouched;
		State.FramesNum = FrameCount;
		return State;
	};
	// 4224 bytes of ciphertext after the vector make a file of 8 whole records (4240 bytes).
	const std::string EightRecordsWhenPlain = HeaderFor(100, 2) + std::string(4224 - 1024, '\x11');

	struct FCase
	{
		const char* Name;
		std::string Plaintext;
		bool bPad;
		const char* Key;
		bool bExpected;
		FCUEState Expected;
	};
	// "Bytes after the records" has a header of 3 × 2 = 6 records, so the 700 bytes after them are
	// ignored. 30 records of 530 bytes make 15,900 bytes, all in universe 1, so there is no drop
	// and one frame despite the header's 10. The 15,888-byte case holds 29 records and 518 zero
	// bytes, 12 bytes short of 30 records. 65536 × 65536 is 2^32, and INT_MAX² × 530 exceeds 2^63.
	const FCase Cases[] = {
		{"header, records and cipher padding", HeaderFor(3, 2) + Records, true, CUETestFile::KeyHex, true, Imported},
		{"bytes after the records are cut off", HeaderFor(3, 2) + Records + std::string(700, '\x7F'), true, CUETestFile::KeyHex, true, Imported},
		{"fewer records than the file holds", HeaderFor(2, 2) + Records, true, CUETestFile::KeyHex, true, FCUEState{Sequence(4), {0, 0, 0, 1}, {0, 1, 0, 1}, 2, 1, 2.0f / 44.0f}},
		{"no records", HeaderFor(0, 7) + Records, true, CUETestFile::KeyHex, true, FCUEState{{}, {}, {}, 1, 0, 1.0f / 44.0f}},
		{"only the first ten letters of the magic count", CUETestFile::Header({.Magic = "QuorvathinX", .FrameCount = 3, .PacketsPerFrame = 2}) + Records, true,
			CUETestFile::KeyHex, true, Imported},
		{"tenth letter of the magic differs", CUETestFile::Header({.Magic = "QuorvathiXe", .FrameCount = 3, .PacketsPerFrame = 2}) + Records, true,
			CUETestFile::KeyHex, false, Untouched},
		{"format byte not 200", CUETestFile::Header({.FrameCount = 3, .PacketsPerFrame = 2, .Format = 199}) + Records, true, CUETestFile::KeyHex, false, HeaderKept(3)},
		{"10 frames of 3 packets in 15,900 bytes", HeaderFor(10, 3) + CUETestFile::Packets(std::vector<uint16>(30, 1)), true, CUETestFile::KeyHex, true,
			FCUEState{Sequence(30), std::vector<int32>(30, 0), std::vector<int32>(30, 1), 1, 0, 1.0f / 44.0f}},
		// Whole blocks without cipher padding, so that nothing but the records can be counted.
		{"10 frames of 3 packets in 15,888 bytes", HeaderFor(10, 3) + CUETestFile::Packets(std::vector<uint16>(29, 1)) + std::string(15888 - 29 * 530, '\0'),
			false, CUETestFile::KeyHex, false, HeaderKept(10)},
		{"negative frame count", HeaderFor(-1, 2) + Records, true, CUETestFile::KeyHex, false, HeaderKept(-1)},
		{"negative packets per frame", HeaderFor(3, -2) + Records, true, CUETestFile::KeyHex, false, HeaderKept(3)},
		{"a product that wraps to zero in 32 bits", HeaderFor(65536, 65536) + Records, true, CUETestFile::KeyHex, false, HeaderKept(65536)},
		{"a length that overflows 64 bits", HeaderFor(INT_MAX, INT_MAX) + Records, true, CUETestFile::KeyHex, false, HeaderKept(INT_MAX)},
		{"plaintext shorter than the header", HeaderFor(0, 0).substr(0, 1008), false, CUETestFile::KeyHex, false, Untouched},
		{"encrypted with another key", HeaderFor(3, 2) + Records, true, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", false, Untouched},
		{"a header that claims too much falls back to whole plain records", EightRecordsWhenPlain, false, CUETestFile::KeyHex, true,
			FCUEState{Sequence(8), {}, {}, 0, 0, 0.0f}},
	};
	for (const FCase& Case : Cases)
	{
		UCorvaneCUEDataAssetAccess* Asset = NewCUE(WriteEncrypted("encrypted.cue", Case.Plaintext, Case.bPad, Case.Key));
		EXPECT_EQ(Asset->ImportByCUEPath(), Case.bExpected) << Case.Name;
		FCUEState State = StateOf(Asset);
		if (Case.Expected.FrameIndices.empty() && !Case.Expected.PacketIndices.empty())
		{
			// Read as plain records, the universes come from ciphertext: only the packet order is known.
			EXPECT_EQ(State.PacketIndices, Case.Expected.PacketIndices) << Case.Name;
			// Whatever the universes, a successful import keeps FramesNum one above
			// LastFrameIndex.
			EXPECT_EQ(Asset->FramesNum, Asset->LastFrameIndex + 1) << Case.Name;
			continue;
		}
		EXPECT_EQ(State, Case.Expected) << Case.Name;
		if (Case.bExpected)
		{
			ExpectDMXDataOfPackets(Asset, Case.Name);
		}
	}
}

TEST_F(FCorvaneCUEDataAssetTest, OnlyWholeCipherBlocksAreDecrypted)
{
	// The records end 4 bytes before the end of the last whole block; the 5 bytes after it are no
	// block, and the file is no whole number of records.
	const std::string Plaintext = HeaderFor(3, 2) + CUETestFile::Packets({0, 1, 0, 1, 0, 1}) + std::string(4, '\0');
	// 1024 + 6 × 530 + 4 = 4208 bytes, which is 263 blocks, so no cipher padding is needed.
	ASSERT_EQ(Plaintext.size() % 16, 0u);
	const FString Path = WriteEncrypted("cut.cue", Plaintext, false);
	{
		std::ofstream Append(Path.ToStdString(), std::ios::binary | std::ios::app);
		// The file becomes 16 + 4208 + 5 = 4229 bytes, no whole number of records, so success can
		// only come from decryption.
		Append << "12345";
	}
	UCorvaneCUEDataAssetAccess* Asset = NewCUE(Path);
	ASSERT_TRUE(Asset->ImportByCUEPath());
	EXPECT_EQ(Asset->Rows.Num(), 6);
	ExpectDMXDataOfPackets(Asset, "cut");
}

TEST_F(FCorvaneCUEDataAssetTest, LongEncryptedRecordingsKeepEveryPacketAndFrameAcrossTheDecryptedPieces)
{
	// The records are decrypted about a megabyte (2048 records) at a time: recordings just under,
	// at and past one piece, and one of several pieces whose last record ends inside a cipher
	// block. Seven universes a frame, so that frames run on from one piece into the next.
	constexpr int32 UniversesPerFrame = 7;
	// A piece is 2048 × 530 = 1,085,440 bytes; 2 × 2048 + 5 = 4101 records run into a third piece.
	for (const int32 PacketCount : {2047, 2048, 2049, 2 * 2048 + 5})
	{
		std::vector<uint16> Universes;
		std::vector<int32> FrameIndices;
		for (int32 Packet = 0; Packet < PacketCount; ++Packet)
		{
			Universes.push_back(static_cast<uint16>(Packet % UniversesPerFrame));
			// Packet 7k (k > 0) drops to universe 0 and still closes frame k - 1.
			FrameIndices.push_back(Packet == 0 ? 0 : (Packet - 1) / UniversesPerFrame);
		}
		// The counter goes up after every drop, the last packet's included.
		const int32 FramesNum = (PacketCount - 1) / UniversesPerFrame + 1;
		const std::string Name = std::to_string(PacketCount) + " packets";
		// One packet per frame, so the header asks for exactly PacketCount records and the 3000
		// trailing bytes are cut off.
		const std::string Plaintext = HeaderFor(PacketCount, 1) + CUETestFile::Packets(Universes) + std::string(3000, '\x5A');
		// For 2047 packets the drops at 7, 14, ..., 2044 number 292, giving 293 frames.
		UCorvaneCUEDataAssetAccess* Asset = NewCUE(WriteEncrypted("long.cue", Plaintext));
		// The encrypted step alone, so no plain fallback can hide a failed decryption.
		ASSERT_TRUE(Asset->ImportEncryptedByCUEPath()) << Name;
		const FCUEState State = StateOf(Asset);
		EXPECT_EQ(State.PacketIndices, Sequence(PacketCount)) << Name;
		EXPECT_EQ(State.Universes, std::vector<int32>(Universes.begin(), Universes.end())) << Name;
		EXPECT_EQ(State.FrameIndices, FrameIndices) << Name;
		EXPECT_EQ(Asset->FramesNum, FramesNum) << Name;
		EXPECT_EQ(Asset->LastFrameIndex, FramesNum - 1) << Name;
		ExpectDMXDataOfPackets(Asset, Name.c_str());
	}
}

TEST_F(FCorvaneCUEDataAssetTest, TheEncryptedFormNeedsAUsableKeyAndTheDMXSubsystemBeforeTheFileIsRead)
{
	const std::string Plaintext = HeaderFor(3, 2) + CUETestFile::Packets({0, 1, 0, 1, 0, 1});
	struct FCase
	{
		const char* Name;
		std::optional<std::string> KeyLine; // none: no key configured
		bool bEngine;
	};
	// The file stays valid for the test key in every case, so each refusal comes from the key or
	// the missing subsystem.
	const FCase Cases[] = {
		{"no key", std::nullopt, true},
		{"empty key", "CUEDataKeyBase64=", true},
		{"31-byte key", "CUEDataKeyBase64=" + FBase64::Encode(TArray<uint8>(31, 0x42)).ToStdString(), true},
		{"33-byte key", "CUEDataKeyBase64=" + FBase64::Encode(TArray<uint8>(33, 0x42)).ToStdString(), true},
		{"32 zero bytes", "CUEDataKeyBase64=" + FBase64::Encode(TArray<uint8>(32, 0)).ToStdString(), true},
		{"key that is not Base64", "CUEDataKeyBase64=*" + CUETestFile::KeyBase64().substr(1), true},
		{"no DMX subsystem", "CUEDataKeyBase64=" + CUETestFile::KeyBase64(), false},
	};
	for (const FCase& Case : Cases)
	{
		// Rewrites the whole config, so only this case's key line, or none at all, is set.
		WriteEditorConfig(std::string(SettingsSection) + (Case.KeyLine ? *Case.KeyLine + "\n" : ""));
		if (!Case.bEngine && GEngine)
		{
			// TearDown later skips stopping the engine, because GEngine is already null.
			StopEngine();
		}
		UCorvaneCUEDataAssetAccess* Asset = NewCUE(WriteEncrypted("keyed.cue", Plaintext));
		// Taken before the import, so the check below shows it refused the file before opening it.
		const int64 OpensBefore = FFileHelper::GetFileOpenCount();
		EXPECT_FALSE(Asset->ImportEncryptedByCUEPath()) << Case.Name;
		EXPECT_EQ(FFileHelper::GetFileOpenCount(), OpensBefore) << Case.Name << ": the file was read";
		EXPECT_FALSE(Asset->ImportByCUEPath()) << Case.Name << ": the ciphertext is no whole number of records";
		// Still the state of a new asset: neither import wrote anything.
		EXPECT_EQ(StateOf(Asset), (FCUEState{{}, {}, {}, 0, -1, 0.0f})) << Case.Name;
	}
}

TEST_F(FCorvaneCUEDataAssetTest, EachFormAloneAndAnEmptyPath)
{
	// Header of 1 frame × 2 packets; universes 4 then 5 rise, so both rows are in frame 0.
	const FString Encrypted = WriteEncrypted("both.cue", HeaderFor(1, 2) + CUETestFile::Packets({4, 5}));
	const FString Plain = Temp.WriteFile("plain.cue", CUETestFile::Packets({4, 5}));
	UCorvaneCUEDataAssetAccess* Asset = NewCUE(Plain);
	EXPECT_FALSE(Asset->ImportEncryptedByCUEPath()) << "plain records are not the encrypted form";
	EXPECT_TRUE(Asset->ImportDecryptedByCUEPath());
	EXPECT_EQ(Asset->Rows.Num(), 2);

	Asset = NewCUE(Encrypted);
	EXPECT_FALSE(Asset->ImportDecryptedByCUEPath()) << "vector and ciphertext are no whole records";
	EXPECT_TRUE(Asset->ImportEncryptedByCUEPath());
	EXPECT_EQ(StateOf(Asset), (FCUEState{{0, 1}, {0, 0}, {4, 5}, 1, 0, 1.0f / 44.0f}));

	// With an empty path, all three imports refuse without opening any file.
	Asset = NewCUE(FString());
	const int64 OpensBefore = FFileHelper::GetFileOpenCount();
	EXPECT_FALSE(Asset->ImportEncryptedByCUEPath());
	EXPECT_FALSE(Asset->ImportDecryptedByCUEPath());
	EXPECT_FALSE(Asset->ImportByCUEPath());
	EXPECT_EQ(FFileHelper::GetFileOpenCount(), OpensBefore);
	EXPECT_EQ(StateOf(Asset), (FCUEState{{}, {}, {}, 0, -1, 0.0f}));
}

TEST_F(FCorvaneCUEDataAssetTest, ImportDMXDataRefusesPartialRecordsWithoutTouchingTheRows)
{
	UCorvaneCUEDataAssetAccess* Asset = NewCUE(FString());
	const std::string Records = CUETestFile::Packets({2, 1});
	// Two whole records, 1060 bytes.
	const TArray<uint8> Whole(reinterpret_cast<const uint8*>(Records.data()), static_cast<int32>(Records.size()));
	ASSERT_TRUE(Asset->ImportDMXData(Whole));
	const FCUEState Before = StateOf(Asset);
	// Universes {2, 1} drop at row 1, so the frames are 0, 0, LastFrameIndex is 1 and FramesNum is
	// 2.
	EXPECT_EQ(Before, (FCUEState{{0, 1}, {0, 0}, {2, 1}, 2, 1, 2.0f / 44.0f}));
	// 529 bytes is one short of a record, and the rows from the whole import must stay.
	EXPECT_FALSE(Asset->ImportDMXData(TConstArrayView<uint8>(Whole.GetData(), 529)));
	EXPECT_EQ(StateOf(Asset), Before);
}

TEST_F(FCorvaneCUEDataAssetTest, ImportsLogNothingAndLeaveThePackageClean)
{
	const std::string Key = CUETestFile::KeyBase64();
	// A good file, a header cut to 20 bytes, and a header with format byte 1; none of the three
	// may log or dirty the package.
	const std::string Files[] = {
		HeaderFor(3, 2) + CUETestFile::Packets({0, 1, 0, 1, 0, 1}),
		HeaderFor(3, 2).substr(0, 20),
		CUETestFile::Header({.FrameCount = 1, .PacketsPerFrame = 1, .Format = 1}) + CUETestFile::Packets({1}),
	};
	UCorvaneCUEDataAsset* Asset = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Quiet");
	// Cleared after the asset is made, so any dirty flag below can only come from an import.
	Asset->GetPackage()->SetDirtyFlag(false);
	for (const std::string& Plaintext : Files)
	{
		FLogCapture Log;
		Asset->CUEPath.FilePath = WriteEncrypted("quiet.cue", Plaintext);
		// The result is not checked; only the log and the dirty flag matter here.
		Asset->ImportByCUEPath();
		EXPECT_TRUE(Log.Lines.empty()) << Log.Lines.front().Message;
		EXPECT_FALSE(Asset->GetPackage()->IsDirty());
	}
	for (const std::string& File : FilesOnDisk())
	{
		// An import never saves, so no file may appear under Content.
		EXPECT_EQ(File.find("Content"), std::string::npos) << "nothing is saved: " << File;
	}
}

TEST_F(FCorvaneCUEDataAssetTest, FindRowGivesTheFirstRowOfAFrameAndUniverse)
{
	// Frames: 0 = rows 0..3 (universe 2 twice, the drop to 1 ends it), 1 = rows 4..6.
	UCorvaneCUEDataAssetAccess* Asset = NewCUE(Temp.WriteFile("lookup.cue", CUETestFile::Packets({2, 2, 3, 1, 1, 2, 2})));
	ASSERT_TRUE(Asset->ImportByCUEPath());
	struct FCase
	{
		int32 Frame;
		int32 Universe;
		int32 ExpectedRow; // INDEX_NONE: no data
	};
	// Frame 0, universe 2 gives row 0, not row 1, because the first match wins. Universe 2 + 65536
	// and frame 65536 match nothing, so neither value is cut to 16 bits.
	const FCase Cases[] = {
		{0, 2, 0}, {0, 3, 2}, {0, 1, 3}, {1, 1, 4}, {1, 2, 5}, {1, 3, INDEX_NONE}, {0, 0, INDEX_NONE}, {2, 2, INDEX_NONE}, {-1, 2, INDEX_NONE},
		{0, 2 + 65536, INDEX_NONE}, {65536, 2, INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		const FCorvaneCUEDataAssetRow* Row = Asset->FindRow(Case.Frame, Case.Universe);
		const FCorvaneCUEDataAssetRow* Expected = Case.ExpectedRow == INDEX_NONE ? nullptr : &Asset->Rows[Case.ExpectedRow];
		EXPECT_EQ(Row, Expected) << "frame " << Case.Frame << " universe " << Case.Universe;
	}

	// The lookup follows a new import: frame 0 = rows 0..1, frame 1 = row 2.
	Asset->CUEPath.FilePath = Temp.WriteFile("lookup2.cue", CUETestFile::Packets({7, 2, 7}));
	ASSERT_TRUE(Asset->ImportByCUEPath());
	// Rows from the first import are gone: frame 0 held universe 3 before, but not now.
	EXPECT_EQ(Asset->FindRow(0, 3), nullptr);
	EXPECT_EQ(Asset->FindRow(1, 1), nullptr);
	EXPECT_EQ(Asset->FindRow(0, 2), &Asset->Rows[1]);
	EXPECT_EQ(Asset->FindRow(1, 7), &Asset->Rows[2]);
	EXPECT_EQ(Asset->FindRow(0, 7), &Asset->Rows[0]);
}

TEST_F(FCorvaneCUEDataAssetTest, SavedRowsTakeLittleMoreThanTheirChannelsAndLoadBackWhole)
{
	constexpr int32 PacketCount = 600;
	std::vector<uint16> Universes;
	for (int32 Index = 0; Index < PacketCount; ++Index)
	{
		// Index % 6 drops to 0 at rows 6, 12, ..., so frame 0 is rows 0..6 and frame 1 is rows
		// 7..12.
		Universes.push_back(static_cast<uint16>(Index % 6));
	}
	UCorvaneCUEDataAsset* Asset = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Saved");
	Asset->CUEPath.FilePath = Temp.WriteFile("saved.cue", CUETestFile::Packets(Universes));
	ASSERT_TRUE(Asset->ImportByCUEPath());
	const FCUEState Before = StateOf(Asset);
	// The saved file must then stay under 600 × (512 + 16) + 1024 = 317,824 bytes.
	ASSERT_TRUE(UEditorAssetLibrary::SaveAsset(Asset->GetPathName()));

	// Per row: three numbers, the channel count and the channels; the rest of the file is small.
	EXPECT_LT(std::filesystem::file_size(AssetFile("CUE/Saved").ToStdString()), static_cast<uintmax_t>(PacketCount * (512 + 16) + 1024));
	ForgetAssets();

	const UCorvaneCUEDataAsset* Loaded = Cast<UCorvaneCUEDataAsset>(UEditorAssetLibrary::LoadAsset("/Game/CUE/Saved"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(StateOf(Loaded), Before);
	ExpectDMXDataOfPackets(Loaded, "loaded");
	// The path survives the save and load unchanged.
	EXPECT_EQ(Loaded->CUEPath.FilePath, Temp / "saved.cue");
	// Frame 1 holds rows 7 to 12; the lookup works on the loaded rows.
	EXPECT_EQ(Loaded->FindRow(1, 3), &Loaded->Rows[9]);
	EXPECT_EQ(Loaded->FindRow(1, 0), &Loaded->Rows[12]);
}
