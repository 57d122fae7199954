/*
 * Checks that packages come back property for property after a save, and that damaged, oversized,
 * cut or unwritable files fail cleanly. Most tests create assets with NewAsset, save them and call
 * ForgetAssets so nothing stays in memory. They then load by package name and compare each
 * reflected property as condensed JSON from PropertyJson. Some tests patch saved bytes at offsets
 * found by walking the name table, then reseal them with FPackageFile::UpdateChecksums so the
 * loader's own checks must catch the damage. Steps that may crash or must hit an operating-system
 * limit run in a death-test child, and only its exit code is judged.
 */
#include "AssetTestProject.h"
#include "AssetTestTypes.h"
#include "EditorAssetLibrary.h"
#include "EngineAssets.h"
#include "Misc/PackageName.h"
#include "Serialization/JsonWriter.h"
#include "UObject/PackageFile.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Serializes one property of Object in condensed form so that two objects can be compared property
// by property as plain strings; ContainerPtrToValuePtr finds the value's address inside Object.
FString PropertyJson(const FProperty* Property, const UObject* Object)
{
	FString Out;
	FJsonWriter Writer(Out, EJsonPrintPolicy::Condensed);
	Property->WriteJson(Writer, Property->ContainerPtrToValuePtr(Object));
	return Out;
}

// Gives every reflected property of UAssetTestAsset a value that the round-trip test asserts
// differs from the class default. The unsigned values lie above the signed range of their width
// (UInt16 60000 > 32767, UInt64 1.8e19 > 2^63), so a signed read would show. References cover
// another package, a null entry and the asset itself, and InnerObject is created with Asset as its
// outer.
void Fill(UAssetTestAsset* Asset, UTextureLightProfile* Profile, UTextureLightProfile* SoftOnlyProfile, UAssetTestAsset* Other)
{
	Asset->bFlag = true;
	Asset->Int8 = -8;
	Asset->Int16 = -1600;
	Asset->Int32 = -320000;
	Asset->Int64 = -6400000000;
	Asset->UInt8 = 200;
	Asset->UInt16 = 60000;
	Asset->UInt32 = 4000000000u;
	Asset->UInt64 = 18000000000000000000ull;
	Asset->Float = 0.1f;
	Asset->Double = 1.0 / 3.0;
	// The embedded quote and newline check that escaping survives both the file and the JSON
	// comparison.
	Asset->String = "Wash \"A\"\nsecond line";
	Asset->Name = "Spot_1";
	Asset->Text = FText::FromString("Shown text");
	Asset->Kind = EAssetTestKind::Two;
	Asset->Vector = FVector(1.5, -2, 3);
	Asset->Rotator = FRotator(10, -90, 45);
	Asset->Transform = FTransform(FRotator(0, 90, 0), FVector(10, 20, 30), FVector(2, 2, 2));
	Asset->LinearColor = FLinearColor(0.25f, 0.5f, 0.75f, 1.0f);
	FGuid::Parse("c61e71f7-6ae9-40df-ae40-caefb87d96b8", Asset->Guid);
	Asset->DateTime = FDateTime(2024, 5, 17, 12, 30, 15);
	Asset->SoftPath = FSoftObjectPath("/Game/Somewhere/Else.Else");
	Asset->Inner.Count = 3;
	Asset->Inner.Labels = {"x", "y"};
	Asset->Numbers = {1, -2, 3};
	Asset->Bytes = {0, 255, 7, 128};
	Asset->Inners = {FAssetTestInner{1, {"a"}}, FAssetTestInner{2, {}}};
	Asset->Tags = {"Red", "Green"};
	Asset->Weights.Add("Left", 0.5f);
	Asset->Weights.Add("Right", 2.0f);
	Asset->Profile = Profile;
	Asset->RawReference = Other;
	Asset->References = {Other, nullptr, Asset};
	Asset->InnerObject = NewObject<UAssetTestDerivedAsset>(Asset, "Sub", RF_Public);
	Asset->SoftProfile = SoftOnlyProfile;
	Asset->SoftClass = UAssetTestDerivedAsset::StaticClass();
	Asset->Class = UAssetTestDerivedAsset::StaticClass();
	Asset->TransientText = "changed at run time";
	Asset->NativeOnly = 99;
}
} // namespace

using FPackageFileTest = FAssetTest;

TEST_F(FPackageFileTest, EveryPropertyKindSurvivesSaveForgetAndLoad)
{
	// The profiles live in their own packages, so the load must resolve references across
	// packages; Brightness gets a non-default value to show that the referenced asset itself was
	// read.
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
	Profile->Brightness = 1200.0f;
	UTextureLightProfile* SoftOnlyProfile = NewAsset<UTextureLightProfile>("/Game/IES/SoftOnly");
	UAssetTestAsset* Other = NewAsset<UAssetTestAsset>("/Game/Data/Other");
	UAssetTestAsset* Source = NewAsset<UAssetTestAsset>("/Game/Data/Everything");
	Fill(Source, Profile, SoftOnlyProfile, Other);
	Other->RawReference = Source; // a cycle between two packages

	// Expected holds the JSON each property must have after the load: the source value for saved
	// properties, and the class default for transient ones, which are not written and so come back
	// at their defaults.
	const UAssetTestAsset* Defaults = UAssetTestAsset::StaticClass()->GetDefaultObject<UAssetTestAsset>();
	TArray<TPair<const FProperty*, FString>> Expected;
	for (const FProperty* Property : UAssetTestAsset::StaticClass()->GetProperties())
	{
		const bool bSaved = !Property->HasAnyPropertyFlags(CPF_Transient);
		const FString SourceJson = PropertyJson(Property, Source);
		// A value left at its default would prove nothing about saving it.
		ASSERT_NE(SourceJson.ToStdString(), PropertyJson(Property, Defaults).ToStdString()) << *Property->GetName();
		Expected.Add(TPair<const FProperty*, FString>{Property, bSaved ? SourceJson : PropertyJson(Property, Defaults)});
	}

	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	// ForgetAssets must drop the package from memory, otherwise the load below would return the
	// object already there and prove nothing about the file.
	ForgetAssets();
	ASSERT_EQ(FindPackage("/Game/Data/Everything"), nullptr);

	UAssetTestAsset* Loaded = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Everything"));
	ASSERT_NE(Loaded, nullptr);
	for (const TPair<const FProperty*, FString>& Entry : Expected)
	{
		EXPECT_EQ(PropertyJson(Entry.Key, Loaded).ToStdString(), Entry.Value.ToStdString()) << *Entry.Key->GetName();
	}
	// NativeOnly is not among the reflected properties checked above, so it is checked by hand:
	// Fill set 99, and after the load it must hold 7 rather than the saved value.
	EXPECT_EQ(Loaded->NativeOnly, 7) << "native members are not saved";
	ASSERT_TRUE(IsValid(Loaded->Profile.Get()));
	EXPECT_EQ(Loaded->Profile->Brightness, 1200.0f);
	ASSERT_TRUE(IsValid(Loaded->RawReference));
	EXPECT_EQ(Cast<UAssetTestAsset>(Loaded->RawReference)->RawReference, Loaded) << "the cycle closes on the loaded objects";
	EXPECT_EQ(Loaded->References[2].Get(), Loaded);
	EXPECT_EQ(Loaded->InnerObject->GetOuter(), Loaded);
	EXPECT_TRUE(Loaded->InnerObject->IsA<UAssetTestDerivedAsset>());
	// SoftOnlyProfile is named only by this soft path, so after ForgetAssets it stays unloaded
	// until LoadSynchronous asks for it.
	EXPECT_EQ(Loaded->SoftProfile.Get(), nullptr) << "a soft reference does not load what it names";
	EXPECT_TRUE(IsValid(Loaded->SoftProfile.LoadSynchronous()));
	// Resolving references during the load must not mark either package of the cycle dirty.
	EXPECT_FALSE(Loaded->GetPackage()->IsDirty()) << "loading is not an edit";
	EXPECT_FALSE(Loaded->RawReference->GetPackage()->IsDirty());
	EXPECT_FALSE(GIsEditorLoadingPackage);
}

namespace
{
// Reads eight bytes at Offset in the machine's byte order; the caller must keep Offset + 8 within
// Bytes, since memcpy checks no bounds.
int64 ReadInt64(const TArray<uint8>& Bytes, int64 Offset)
{
	int64 Value = 0;
	std::memcpy(&Value, Bytes.GetData() + Offset, sizeof(Value));
	return Value;
}

// Overwrites four bytes in place in the machine's byte order; the array keeps its size, and Offset
// must leave room for all four bytes.
void WriteInt32(TArray<uint8>& Bytes, int64 Offset, int32 Value)
{
	std::memcpy(Bytes.GetData() + Offset, &Value, sizeof(Value));
}

// An entry of the object table: class path and object name (name indices, one byte each in a file
// of few names), outer (32 bits), flags (32 bits), data offset and data size (64 bits each).
constexpr int64 EntryOuterOffset = 2;
// Outer at 2 plus outer and flags (4 + 4) puts the data offset at byte 10 of an entry and the data
// size at byte 18.
constexpr int64 EntryDataOffsetOffset = EntryOuterOffset + 4 + 4;

// Where the first entry of the object table starts: after the name table, which opens the tables.
int64 FirstExportOffset(const TArray<uint8>& Bytes)
{
	// The 64-bit value at byte 20 of the file is taken as the start of the name table, which
	// begins with a 32-bit count.
	int64 Offset = ReadInt64(Bytes, 20);
	int32 NameCount = 0;
	std::memcpy(&NameCount, Bytes.GetData() + Offset, 4);
	Offset += 4;
	// Each name is a 32-bit length followed by that many bytes: with two names of lengths 1 and 2
	// and the count at T, the first name ends at T+9 and the second at T+15.
	for (int32 Index = 0; Index < NameCount; ++Index)
	{
		int32 Length = 0;
		std::memcpy(&Length, Bytes.GetData() + Offset, 4);
		Offset += 4 + Length;
	}
	// Skips the four bytes after the last name, so in the example above the first entry starts at
	// T+19.
	return Offset + 4;
}

// Overwrites From with To at its first match without changing the array's length, which keeps the
// file's size when both strings are equally long. An ASSERT in a void helper returns only from the
// helper, so a missing match fails the test and leaves the bytes unchanged.
void ReplaceText(TArray<uint8>& Bytes, const std::string& From, const std::string& To)
{
	const auto Found = std::search(Bytes.begin(), Bytes.end(), From.begin(), From.end());
	ASSERT_NE(Found, Bytes.end()) << From;
	std::copy(To.begin(), To.end(), Found);
}

// One way of spoiling a saved file, applied to a fresh copy of the original bytes.
struct FDamageCase
{
	const char* Name;
	std::function<void(TArray<uint8>&)> Damage;
};
} // namespace

TEST_F(FPackageFileTest, DamagedFilesAreReportedLeftUntouchedAndStopNothingElse)
{
	// Good holds a hard reference to Victim, so every damaged Victim also tests the load of a
	// package that depends on it.
	UAssetTestAsset* Victim = NewAsset<UAssetTestAsset>("/Game/Data/Victim");
	Victim->Int32 = 5;
	Victim->String = "victim";
	UAssetTestAsset* Good = NewAsset<UAssetTestAsset>("/Game/Data/Good");
	Good->Int32 = 42;
	Good->RawReference = Victim;
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	const FString VictimFile = ContentFile("Data/Victim.asset");
	const TArray<uint8> Original = ReadFile(VictimFile);
	// The file must reach past the summary for the cases that cut or flip bytes beyond it.
	ASSERT_GT(Original.Num(), FPackageFileSummary::Size + 8);

	// The early cases cut or flip bytes and leave the checksum stale. The later ones write bad
	// values and then recompute the checksums, so the loader must reject the value itself rather
	// than the checksum.
	const FDamageCase Cases[] = {
		{"empty file", [](TArray<uint8>& Bytes) { Bytes.Reset(); }},
		{"cut in the summary", [](TArray<uint8>& Bytes) { Bytes.SetNum(20); }},
		{"cut after the summary", [](TArray<uint8>& Bytes) { Bytes.SetNum(FPackageFileSummary::Size + 3); }},
		{"last byte missing", [](TArray<uint8>& Bytes) { Bytes.SetNum(Bytes.Num() - 1); }},
		{"one byte too many", [](TArray<uint8>& Bytes) { Bytes.Add(0); }},
		{"flipped magic", [](TArray<uint8>& Bytes) { Bytes[0] ^= 0x20; }},
		{"flipped version", [](TArray<uint8>& Bytes) { Bytes[8] ^= 0x10; }},
		{"flipped checksum", [](TArray<uint8>& Bytes) { Bytes[16] ^= 0x01; }},
		{"flipped data byte", [](TArray<uint8>& Bytes) { Bytes[FPackageFileSummary::Size + 9] ^= 0x10; }},
		{"flipped table byte", [](TArray<uint8>& Bytes) { Bytes[Bytes.Num() - 30] ^= 0x04; }},
		{"bad name index in the data",
			[](TArray<uint8>& Bytes) {
				// Writes a name index of 1000000 over the first four bytes after the summary, far
				// past the name table of this small file.
				WriteInt32(Bytes, FPackageFileSummary::Size, 1000000);
				FPackageFile::UpdateChecksums(Bytes);
			}},
		{"bad name index in the object table",
			[](TArray<uint8>& Bytes) {
				// Writes -3 over the start of the first object-table entry, where its one-byte
				// name indices lie.
				WriteInt32(Bytes, FirstExportOffset(Bytes), -3);
				FPackageFile::UpdateChecksums(Bytes);
			}},
		{"outer that comes later",
			[](TArray<uint8>& Bytes) {
				// Sets the first entry's 32-bit outer field to 4.
				WriteInt32(Bytes, FirstExportOffset(Bytes) + EntryOuterOffset, 4);
				FPackageFile::UpdateChecksums(Bytes);
			}},
		{"data beyond the file",
			[](TArray<uint8>& Bytes) {
				// Writes 1 << 30 into bytes 4 to 7 of the first entry's 64-bit data offset; on a
				// little-endian machine that makes the offset at least 2^62, beyond any file.
				WriteInt32(Bytes, FirstExportOffset(Bytes) + EntryDataOffsetOffset + 4, 1 << 30);
				FPackageFile::UpdateChecksums(Bytes);
			}},
		{"unknown class",
			[](TArray<uint8>& Bytes) {
				// Both names have 14 characters, so the class path keeps its length and only the
				// class lookup fails.
				ReplaceText(Bytes, "AssetTestAsset", "AssetTestAssex");
				FPackageFile::UpdateChecksums(Bytes);
			}},
	};

	for (const FDamageCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case starts again from the original bytes, so one damage never adds to another.
		TArray<uint8> Damaged = Original;
		Case.Damage(Damaged);
		// A damage that changed nothing would let the case pass without testing anything.
		ASSERT_NE(Damaged, Original);
		WriteFile(VictimFile, Damaged);
		// Forgetting before every load makes the load read the damaged file rather than reuse an
		// earlier object.
		ForgetAssets();

		FLogCapture Log;
		EXPECT_EQ(UEditorAssetLibrary::LoadAsset("/Game/Data/Victim"), nullptr);
		// The failure must be logged at Error verbosity with the file's path in the message, so
		// the broken file can be found.
		const bool bReportedWithPath = std::any_of(Log.Lines.begin(), Log.Lines.end(), [&](const FLogCapture::FLine& Line) {
			return Line.Verbosity == ELogVerbosity::Error && Line.Message.find(VictimFile.ToStdString()) != std::string::npos;
		});
		EXPECT_TRUE(bReportedWithPath);
		EXPECT_EQ(FindPackage("/Game/Data/Victim"), nullptr) << "nothing of the damaged package stays in memory";
		EXPECT_EQ(ReadFile(VictimFile), Damaged) << "the damaged file is left as it is";
		EXPECT_FALSE(GIsEditorLoadingPackage);

		// Good must still load after every failure, with its reference to the broken Victim read
		// as null.
		UAssetTestAsset* Loaded = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Good"));
		ASSERT_NE(Loaded, nullptr);
		EXPECT_EQ(Loaded->Int32, 42);
		EXPECT_EQ(Loaded->RawReference, nullptr) << "the reference to the damaged asset reads as empty";
	}
}

TEST_F(FPackageFileTest, SavedBytesAreTheSameForTheSameObjects)
{
	// The two saves to memory must produce identical bytes, so the output depends only on the
	// objects being saved.
	UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>("/Game/Data/Stable");
	Asset->Name = "Spot";
	Asset->Weights.Add("spot", 1.0f); // the same name in another spelling keeps its own spelling
	TArray<uint8> First;
	FPackageFile::SaveToMemory(Asset->GetPackage(), First);
	TArray<uint8> Second;
	FPackageFile::SaveToMemory(Asset->GetPackage(), Second);
	EXPECT_EQ(First, Second);

	// Loads the bytes under another package name; the object keeps its own name Stable inside it,
	// and both names keep their exact case.
	UPackage* Loaded = FPackageFile::LoadFromMemory("/Game/Data/StableCopy", First.GetData(), First.Num(), "memory");
	ASSERT_NE(Loaded, nullptr);
	const UAssetTestAsset* Copy = FindObject<UAssetTestAsset>(Loaded, "Stable");
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Name.View(), "Spot");
	ASSERT_EQ(Copy->Weights.Num(), 1);
	EXPECT_EQ((*Copy->Weights.begin()).Key.View(), "spot");
}

namespace
{
// Far past the writer's buffer, so that the block goes straight to the file.
TArray<uint8> PatternBytes(int64 Count)
{
	// The cast to int32 limits Count to INT32_MAX, the largest size used in this file.
	TArray<uint8> Bytes;
	Bytes.SetNum(static_cast<int32>(Count));
	for (int64 Index = 0; Index < Count; ++Index)
	{
		// Without the shifted term the bytes would repeat every 256 (Index * 131 mod 256). The xor
		// with Index >> 13 changes them every 8192 bytes, so byte 8192 is 0 ^ 1 = 1 while byte 0
		// is 0, and a block written at the wrong place shows.
		Bytes.GetData()[Index] = static_cast<uint8>((Index * 131) ^ (Index >> 13));
	}
	return Bytes;
}

// Lists the file names directly in Folder, sorted so that tests can compare them with an exact
// expected list and so show that no temporary file was left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& Folder)
{
	std::vector<std::string> Names;
	for (const auto& Entry : std::filesystem::directory_iterator(Folder))
	{
		Names.push_back(Entry.path().filename().string());
	}
	std::sort(Names.begin(), Names.end());
	return Names;
}
} // namespace

TEST_F(FPackageFileTest, AStreamedSaveWritesTheBytesASaveIntoMemoryBuilds)
{
	UAssetTestAsset* Other = NewAsset<UAssetTestAsset>("/Game/Data/StreamOther");
	UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>("/Game/Data/Stream");
	Fill(Asset, nullptr, nullptr, Other);
	// 3 << 20 is 3145728 bytes of varied data in one property.
	Asset->Bytes = PatternBytes(3 << 20);
	TArray<uint8> InMemory;
	ASSERT_TRUE(FPackageFile::SaveToMemory(Asset->GetPackage(), InMemory));

	const FString File = ContentFile("Data/Stream.asset");
	ASSERT_TRUE(SavePackage(Asset->GetPackage(), File));
	// Compares the whole arrays with operator== and prints only the two sizes on failure, instead
	// of two multi-megabyte dumps.
	EXPECT_TRUE(ReadFile(File) == InMemory) << "sizes " << ReadFile(File).Num() << " and " << InMemory.Num();
	// StreamOther is never saved here, so a folder holding only Stream.asset shows that the save
	// left nothing beside it.
	EXPECT_EQ(FilesIn(std::filesystem::path(File.ToStdString()).parent_path()), std::vector<std::string>{"Stream.asset"});
}

TEST_F(FPackageFileTest, AFailedOverwriteLeavesTheOldFileAsItWasAndNoTemporary)
{
	UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>("/Game/Data/Kept");
	Asset->Int32 = 1;
	const FString File = ContentFile("Data/Kept.asset");
	ASSERT_TRUE(SavePackage(Asset->GetPackage(), File));
	// Old is the first save's bytes; the failed save below must leave exactly these.
	const TArray<uint8> Old = ReadFile(File);

	Asset->Int32 = 2;
	// 4 MiB of data makes the new file larger than the 1 MiB limit that the child sets.
	Asset->Bytes = PatternBytes(4 << 20);
	// The child may write no file beyond 1 MiB: the save's write fails halfway through.
	auto SaveWithFileSizeLimit = [&] {
		// Soft and hard limits are both 1 MiB (1048576 bytes). With SIGXFSZ ignored, a write past
		// the limit fails with an error instead of killing the child, so the save sees the
		// failure.
		const rlimit Limit{1 << 20, 1 << 20};
		setrlimit(RLIMIT_FSIZE, &Limit);
		std::signal(SIGXFSZ, SIG_IGN);
		// _Exit ends the child without running destructors or atexit handlers; exit code 3 means
		// the save reported failure.
		std::_Exit(SavePackage(Asset->GetPackage(), File) ? 0 : 3);
	};
	// Expecting code 3 also fails the test if the save ignored the write error and reported
	// success.
	EXPECT_EXIT(SaveWithFileSizeLimit(), ::testing::ExitedWithCode(3), "");
	EXPECT_TRUE(ReadFile(File) == Old);
	// The old bytes and a folder of only Kept.asset show that the failed write neither touched the
	// file nor left a partial file beside it.
	EXPECT_EQ(FilesIn(std::filesystem::path(File.ToStdString()).parent_path()), std::vector<std::string>{"Kept.asset"});

	// The limit applied only in the child, so the same save succeeds in this process.
	ASSERT_TRUE(SavePackage(Asset->GetPackage(), File));
	EXPECT_EQ(FilesIn(std::filesystem::path(File.ToStdString()).parent_path()), std::vector<std::string>{"Kept.asset"});
	ForgetAssets();
	const UAssetTestAsset* Loaded = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Kept"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Int32, 2);
	EXPECT_EQ(Loaded->Bytes.Num(), 4 << 20);
}

TEST_F(FPackageFileTest, ASaveWhoseFileCannotBeCreatedFailsWithTheReasonAndWritesNothing)
{
	// A plain file stands where the package's folder would be made.
	const std::filesystem::path Blocker = Project.Path() / "Content" / "Blocked";
	// Creates Content and writes Blocked as a plain file; both package names need Blocked to be a
	// folder, one directly and one a level deeper.
	std::filesystem::create_directories(Blocker.parent_path());
	std::ofstream(Blocker) << "not a folder";
	for (const char* PackageName : {"/Game/Blocked/Asset", "/Game/Blocked/Deeper/Asset"})
	{
		UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>(PackageName);
		Asset->Bytes = PatternBytes(1000);
		FString File;
		// The name converts to a file name, so the failure can only come from creating its folder.
		ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(PackageName, File));
		FLogCapture Log;
		EXPECT_FALSE(SavePackage(Asset->GetPackage(), File)) << PackageName;
		// The log must name the package and the target file, and then quote the reason.
		EXPECT_TRUE(Log.Contains("Failed to save " + std::string(PackageName) + " to '" + File.ToStdString() + "': '")) << PackageName;
		EXPECT_TRUE(Log.Contains("cannot be created (Not a directory)")) << PackageName;
		// The package stays dirty after a failed save, so the edit is not lost and can be saved
		// again.
		EXPECT_TRUE(Asset->GetPackage()->IsDirty()) << PackageName;
	}
	// Blocked is still a plain file and nothing else appeared in Content, so the failed saves
	// created no folders or temporaries.
	EXPECT_TRUE(std::filesystem::is_regular_file(Blocker));
	EXPECT_EQ(FilesIn(Blocker.parent_path()), std::vector<std::string>{"Blocked"});
}

TEST_F(FPackageFileTest, AFileCutShortByAnotherProgramWhileItLoadsCannotCrashTheLoad)
{
	UAssetTestLoadHookAsset* Asset = NewAsset<UAssetTestLoadHookAsset>("/Game/Data/Cut");
	Asset->Bytes = PatternBytes(1 << 20);
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();
	const std::string File = ContentFile("Data/Cut.asset").ToStdString();

	// In a child, so that a crash fails this test alone.
	auto LoadWhileTheFileIsCut = [&File] {
		// OnLoading is set in the child only, so the cut happens during that load and this process
		// is untouched.
		UAssetTestLoadHookAsset::OnLoading = [&File] { std::filesystem::resize_file(File, 0); };
		const UAssetTestAsset* Loaded = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Cut"));
		// Success needs the full 1 MiB pattern, so the loader must already hold every byte it
		// needs when the file is cut to zero.
		std::_Exit(Loaded && Loaded->Bytes == PatternBytes(1 << 20) ? 0 : 3);
	};
	EXPECT_EXIT(LoadWhileTheFileIsCut(), ::testing::ExitedWithCode(0), "") << "the load has the bytes it read before the cut";
	// The parent sees the child's cut on disk, which shows that the hook ran.
	EXPECT_EQ(std::filesystem::file_size(File), 0u) << "the file was cut";
}

TEST_F(FPackageFileTest, AssetFilesPast2GiBSaveAndLoadBack)
{
	UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>("/Game/Data/Huge");
	// INT32_MAX is 2147483647 bytes, so with its summary and tables the saved file must pass 2
	// GiB.
	Asset->Bytes = PatternBytes(INT32_MAX);
	Asset->Int32 = 77;

	// Too large for a byte array: a clear error, not an abort.
	TArray<uint8> InMemory;
	{
		FLogCapture Log;
		// SaveToMemory must fail with a logged reason and leave InMemory empty.
		EXPECT_FALSE(FPackageFile::SaveToMemory(Asset->GetPackage(), InMemory));
		EXPECT_TRUE(InMemory.IsEmpty());
		EXPECT_TRUE(Log.Contains("do not fit in a byte array"));
	}

	const FString File = ContentFile("Data/Huge.asset");
	ASSERT_TRUE(SavePackage(Asset->GetPackage(), File));
	EXPECT_GT(std::filesystem::file_size(File.ToStdString()), static_cast<uintmax_t>(INT32_MAX));
	TArray<uint8> Expected = std::move(Asset->Bytes);
	ForgetAssets();

	const UAssetTestAsset* Loaded = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Huge"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Int32, 77);
	// operator== avoids printing two 2 GiB arrays on failure.
	EXPECT_TRUE(Loaded->Bytes == Expected);
}

TEST_F(FPackageFileTest, MountingTheProjectRemovesTemporariesOfSavesWhoseWriterIsGone)
{
	// A process that has ended and been waited for: its id names no running writer.
	const pid_t Gone = ::fork();
	if (Gone == 0)
	{
		::_exit(0);
	}
	ASSERT_GT(Gone, 0);
	ASSERT_EQ(::waitpid(Gone, nullptr, 0), Gone);
	// Temporary names end in -<writer id>-<number>; Leftover and the Config temporary name the
	// reaped child, while Running names process 1, which runs as long as the system does.
	const std::string Leftover = "Victim.asset.tmp-" + std::to_string(Gone) + "-1";
	const std::string Running = "Victim.asset.tmp-1-1";
	for (const std::string& Relative : {"Content/Data/" + Leftover, "Config/EditorConfig.ini.tmp-" + std::to_string(Gone) + "-2", "Content/Data/" + Running})
	{
		Project.WriteFile(Relative.c_str(), "partial");
	}

	// Mounting must delete the temporaries whose writer has ended, in both Content and Config, and
	// keep the one whose writer still runs.
	FEngineAssets::MountProject(FString(Project.Path().string()));
	EXPECT_FALSE(std::filesystem::exists(Project.Path() / "Content/Data" / Leftover));
	// Config held only the leftover temporary, so it must now be empty.
	EXPECT_TRUE(std::filesystem::is_empty(Project.Path() / "Config"));
	EXPECT_TRUE(std::filesystem::exists(Project.Path() / "Content/Data" / Running)) << "its writer may still finish";
}

TEST_F(FPackageFileTest, AReferenceWhoseAssetFailsToLoadIsSavedBackUnchanged)
{
	// Builds a class in memory at /Game/Blueprints/Fixture; calling it again after ForgetAssets
	// makes the class available again at the same path.
	const auto MakeContentClass = [] {
		UClass* Class = NewObject<UClass>(CreatePackage("/Game/Blueprints/Fixture"), "Fixture_C");
		Class->SetSuperStruct(UDataAsset::StaticClass());
		return Class;
	};
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/Data/Profile");
	UAssetTestAsset* Target = NewAsset<UAssetTestAsset>("/Game/Data/Target");
	UAssetTestAsset* Holder = NewAsset<UAssetTestAsset>("/Game/Data/Holder");
	// Holder references a profile, the same target twice and the content class, and all three are
	// made unloadable below.
	Holder->Profile = Profile;
	Holder->References = {Target, Target};
	Holder->Class = MakeContentClass();
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());

	// The referenced assets become unreadable; the content class is not there at all.
	const FString ProfileFile = ContentFile("Data/Profile.asset");
	const FString TargetFile = ContentFile("Data/Target.asset");
	const TArray<uint8> ProfileBytes = ReadFile(ProfileFile);
	const TArray<uint8> TargetBytes = ReadFile(TargetFile);
	// An empty Profile file and a Target file cut to half its length both fail to load.
	WriteFile(ProfileFile, {});
	WriteFile(TargetFile, TArray<uint8>(TargetBytes.GetData(), TargetBytes.Num() / 2));
	ForgetAssets();
	{
		// Captures the errors from the failed references; Holder itself must still load.
		FLogCapture Log;
		Holder = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Holder"));
		ASSERT_NE(Holder, nullptr);
	}
	EXPECT_EQ(Holder->Profile, nullptr);
	// Every unresolved reference reads as null in memory.
	EXPECT_EQ(Holder->References, (TArray<TObjectPtr<UDataAsset>>{nullptr, nullptr}));
	EXPECT_EQ(Holder->Class.Get(), nullptr);

	// An edit of something else, and one reference cleared on purpose.
	Holder->Int32 = 7;
	// References[1] is cleared by the edit, while References[0] is null only because its asset
	// failed to load; the save must tell these apart.
	Holder->References[1] = nullptr;
	Holder->MarkPackageDirty();
	// This save must write back the paths that failed to load, not nulls.
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());

	// Restoring the files and recreating the class lets the reload resolve every path the second
	// save kept.
	WriteFile(ProfileFile, ProfileBytes);
	WriteFile(TargetFile, TargetBytes);
	ForgetAssets();
	UClass* ContentClass = MakeContentClass();
	Holder = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Holder"));
	ASSERT_NE(Holder, nullptr);
	EXPECT_EQ(Holder->Int32, 7);
	ASSERT_NE(Holder->Profile, nullptr) << "the link survived the save";
	EXPECT_EQ(Holder->Profile->GetPathName().ToStdString(), "/Game/Data/Profile.Profile");
	ASSERT_EQ(Holder->References.Num(), 2);
	ASSERT_NE(Holder->References[0], nullptr);
	EXPECT_EQ(Holder->References[0]->GetPathName().ToStdString(), "/Game/Data/Target.Target");
	EXPECT_EQ(Holder->References[1], nullptr) << "cleared on purpose";
	EXPECT_EQ(Holder->Class.Get(), ContentClass);
}

namespace
{
// Every saved property of the object and of the part its constructor made, as JSON.
std::vector<std::string> SavedValues(const UAssetTestDefaultsAsset* Asset)
{
	std::vector<std::string> Values;
	// Checks Asset and then its Part; a null Part adds no values, which the case that clears Part
	// relies on.
	for (const UObject* Object : {static_cast<const UObject*>(Asset), static_cast<const UObject*>(Asset->Part.Get())})
	{
		for (const FProperty* Property : Object ? Object->GetClass()->GetProperties() : TArray<FProperty*>())
		{
			if (!Property->HasAnyPropertyFlags(CPF_Transient))
			{
				// Each entry is Name=JSON, so a mismatch names the property.
				Values.push_back(Property->GetName().ToStdString() + "=" + PropertyJson(Property, Object).ToStdString());
			}
		}
	}
	return Values;
}

// True if Text occurs anywhere in Bytes; used to show that a property name was never written.
bool HoldsText(const TArray<uint8>& Bytes, const std::string& Text)
{
	return std::search(Bytes.begin(), Bytes.end(), Text.begin(), Text.end()) != Bytes.end();
}

struct FDefaultsCase
{
	const char* Name;
	std::function<void(UAssetTestDefaultsAsset&, UAssetTestAsset& Other)> Edit;
};
} // namespace

TEST_F(FPackageFileTest, ValuesLeftAtTheirDefaultsAreNotSavedAndEveryValueLoadsBack)
{
	// The four cases go into their own packages, Defaults0 to Defaults3: unchanged, changed,
	// zeroed and emptied, and Part cleared.
	const FDefaultsCase Cases[] = {
		{"unchanged", [](UAssetTestDefaultsAsset&, UAssetTestAsset&) {}},
		{"changed",
			[](UAssetTestDefaultsAsset& Asset, UAssetTestAsset& Other) {
				Asset.Count = 6;
				Asset.Label = "Default"; // the same text in another case
				Asset.Tag = "default"; // the same name in another spelling
				Asset.Kind = EAssetTestKind::Two;
				Asset.Inner.Labels = {"a", "c"};
				Asset.Numbers.Add(4);
				Asset.Inners[0].Count = 2;
				// Part is the object made by the constructor, and a change inside it must be saved
				// even though Part itself still points to that object.
				Asset.Part->Int32 = 10;
				Asset.Reference = &Other;
			}},
		{"zeroed and emptied",
			[](UAssetTestDefaultsAsset& Asset, UAssetTestAsset&) {
				Asset.Count = 0;
				Asset.Gain = 0.0;
				Asset.Label.Empty();
				Asset.Tag = NAME_None;
				Asset.Kind = EAssetTestKind::Zero;
				Asset.Inner = FAssetTestInner();
				Asset.Numbers.Empty();
				Asset.Inners.Empty();
				Asset.Part->Int32 = 0;
				Asset.Part->Numbers.Empty();
				Asset.Part->Float = -0.0f; // differs from the default 0 in its sign only
				Asset.Reference = nullptr;
			}},
		{"reference to nothing of its own",
			[](UAssetTestDefaultsAsset& Asset, UAssetTestAsset&) {
				// A null Part differs from the object made by the constructor, so it must be saved
				// and load back as null.
				Asset.Part = nullptr;
			}},
	};
	UAssetTestAsset* Other = NewAsset<UAssetTestAsset>("/Game/Data/Other");
	for (int32 Index = 0; Index < static_cast<int32>(std::size(Cases)); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Name);
		const FString PackageName = FString::Printf("/Game/Data/Defaults%d", Index);
		UAssetTestDefaultsAsset* Asset = NewAsset<UAssetTestDefaultsAsset>(*PackageName);
		Cases[Index].Edit(*Asset, *Other);
		// Expected is taken before the save, so the loaded values are compared with what the edit
		// left.
		const std::vector<std::string> Expected = SavedValues(Asset);
		TArray<uint8> Bytes;
		ASSERT_TRUE(FPackageFile::SaveToMemory(Asset->GetPackage(), Bytes));
		// Only the unchanged case can assert absence: the names of properties left at their
		// defaults must not appear in the file at all.
		if (Index == 0)
		{
			for (const char* Property : {"Count", "Gain", "Label", "Kind", "Numbers", "Int32"})
			{
				EXPECT_FALSE(HoldsText(Bytes, Property)) << Property << " is at its default";
			}
		}
		ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
		ForgetAssets();

		const auto* Loaded = Cast<UAssetTestDefaultsAsset>(UEditorAssetLibrary::LoadAsset(PackageName));
		ASSERT_NE(Loaded, nullptr);
		EXPECT_EQ(SavedValues(Loaded), Expected);
		if (Loaded->Part)
		{
			// signbit checks the sign directly: only case 2 stored -0.0, and every other case must
			// load a positive zero.
			EXPECT_EQ(std::signbit(Loaded->Part->Float), Index == 2);
		}
		// ForgetAssets released Other too, so it is loaded again to give the next case a live
		// object to reference.
		Other = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Other"));
		ASSERT_NE(Other, nullptr);
	}
}

TEST_F(FPackageFileTest, FilesOfTheSecondFormatStillLoad)
{
	// Saved by the second format from the objects Fill makes (see EveryPropertyKindSurvivesSaveForgetAndLoad):
	// references as path text, 32-bit name indices and 64-bit property sizes.
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
	UTextureLightProfile* SoftOnlyProfile = NewAsset<UTextureLightProfile>("/Game/IES/SoftOnly");
	UAssetTestAsset* Other = NewAsset<UAssetTestAsset>("/Game/Data/Other");
	// Expected lives in another package so it cannot be mistaken for the loaded object; its paths
	// are mapped to /Game/Data/ before comparing.
	UAssetTestAsset* Expected = NewAsset<UAssetTestAsset>("/Game/Expected/Everything");
	Fill(Expected, Profile, SoftOnlyProfile, Other);
	// Creates the Data folder before the stored file is copied into it.
	std::filesystem::create_directories(ContentFile("Data").ToStdString());
	WriteFile(ContentFile("Data/Everything.asset"), ReadFile(TestDataPath("Assets/SecondFormat/Everything.asset")));

	const UAssetTestAsset* Loaded = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Everything"));
	ASSERT_NE(Loaded, nullptr);
	for (const FProperty* Property : UAssetTestAsset::StaticClass()->GetProperties())
	{
		if (!Property->HasAnyPropertyFlags(CPF_Transient))
		{
			const FString ExpectedJson = PropertyJson(Property, Expected).Replace("/Game/Expected/", "/Game/Data/");
			EXPECT_EQ(PropertyJson(Property, Loaded).ToStdString(), ExpectedJson.ToStdString()) << *Property->GetName();
		}
	}
	EXPECT_EQ(Loaded->References[2].Get(), Loaded);
	EXPECT_EQ(Loaded->InnerObject->GetOuter(), Loaded);
}
