#include "CUETestFile.h"
#include "CorvaneCUEDataAsset.h"
#include "EditorHostRunner.h"
#include "EngineAssets.h"
#include "Misc/PackageName.h"
#include "Serialization/JsonSerializer.h"
#include "TestSupport.h"
#include "UObject/Package.h"
#include "UObject/PackageFile.h"

#include <gtest/gtest.h>

namespace
{
const char* const CuePath = "/Game/CorvanePlugin/Data/CUE/Show";

// A project with one CUE asset made from plain records, as an import leaves it on disk.
class CueCommandTests : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(Editor({"init"}).ExitCode, 0);
		FEngineAssets::MountProject(FString(Project.Path().string()));
		UPackage* Package = CreatePackage(CuePath);
		UCorvaneCUEDataAsset* Asset = NewObject<UCorvaneCUEDataAsset>(Package, "Show", RF_Public | RF_Standalone);
		// Frames: rows 0..3, rows 4..7 (each ends with its drop to universe 0), row 8.
		Asset->CUEPath.FilePath = Project.WriteFile("show.cue", CUETestFile::Packets({1, 2, 3, 0, 1, 2, 9, 0, 2}));
		ASSERT_TRUE(Asset->ImportByCUEPath());
		FString Filename;
		ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(CuePath, Filename));
		ASSERT_TRUE(SavePackage(Package, Filename));
		Package->MarkAsGarbage();
		CollectGarbage();
	}

	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments);
	}

	static TSharedPtr<FJsonObject> ParseObject(const std::string& Text)
	{
		TSharedPtr<FJsonObject> Object;
		EXPECT_TRUE(FJsonSerializer::Deserialize(FStringView(Text), Object)) << Text;
		return Object;
	}

	static std::vector<double> Numbers(const TSharedPtr<FJsonObject>& Object, const char* Field)
	{
		std::vector<double> Values;
		for (const TSharedPtr<FJsonValue>& Value : Object->GetArrayField(Field))
		{
			Values.push_back(Value->AsNumber());
		}
		return Values;
	}

	FTempDirectory Project;
};
} // namespace

TEST_F(CueCommandTests, SummarisesTheRecording)
{
	const FEditorRun Run = Editor({"cue", CuePath});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(Run.Err, "");
	const TSharedPtr<FJsonObject> Json = ParseObject(Run.Out);
	ASSERT_TRUE(Json);
	EXPECT_EQ(Json->GetIntegerField("FramesNum"), 3);
	EXPECT_EQ(Json->GetIntegerField("LastFrameIndex"), 2);
	EXPECT_EQ(Json->GetNumberField("FrameRate"), 44.0);
	EXPECT_EQ(static_cast<float>(Json->GetNumberField("DurationSeconds")), 3.0f / 44.0f);
	EXPECT_EQ(Json->GetIntegerField("Rows"), 9);
	EXPECT_EQ(Numbers(Json, "Universes"), (std::vector<double>{0, 1, 2, 3, 9}));
}

TEST_F(CueCommandTests, PrintsTheFirstRowOfAFrameAndUniverse)
{
	struct FCase
	{
		const char* Frame;
		const char* Universe;
		int32 Row;
	};
	const FCase Cases[] = {{"0", "3", 2}, {"1", "2", 5}, {"1", "0", 7}, {"2", "2", 8}};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor({"cue", CuePath, "--frame", Case.Frame, "--universe", Case.Universe});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
		const TSharedPtr<FJsonObject> Json = ParseObject(Run.Out);
		ASSERT_TRUE(Json);
		EXPECT_EQ(Json->GetIntegerField("Frame"), std::stoi(Case.Frame));
		EXPECT_EQ(Json->GetIntegerField("Universe"), std::stoi(Case.Universe));
		std::vector<double> Expected;
		for (int32 Channel = 0; Channel < 512; ++Channel)
		{
			Expected.push_back(CUETestFile::ChannelValue(Case.Row, Channel));
		}
		EXPECT_EQ(Numbers(Json, "DMXData"), Expected) << "frame " << Case.Frame << " universe " << Case.Universe;
	}
}

TEST_F(CueCommandTests, RefusesWhatItCannotShow)
{
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Message;
	};
	const FCase Cases[] = {
		{{"cue", CuePath, "--frame", "0", "--universe", "9"}, 1, "universe 9 has no data in frame 0"},
		{{"cue", CuePath, "--frame", "-1", "--universe", "1"}, 1, "universe 1 has no data in frame -1"},
		{{"cue", CuePath, "--frame", "3", "--universe", "2"}, 1, "universe 2 has no data in frame 3"},
		{{"cue", "/Game/CorvanePlugin/Data/CUE/Missing"}, 1, "no CUE asset at '/Game/CorvanePlugin/Data/CUE/Missing'"},
		{{"cue", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"}, 1, "no CUE asset"},
		{{"cue", "/Script/CorvanePlugin.CorvaneCUEDataAsset"}, 1, "no CUE asset"},
		{{"cue", "/Game/CorvanePlugin/Data/CUE/Show."}, 1, "no CUE asset"},
		{{"cue", CuePath, "--frame", "1"}, 2, "--universe"},
		{{"cue", CuePath, "--universe", "1"}, 2, "--frame"},
		{{"cue", CuePath, "--frame", "x", "--universe", "1"}, 2, "--frame"},
		{{"cue", CuePath, "--frame", "99999999999", "--universe", "1"}, 2, "--frame"},
		{{"cue"}, 2, "PATH"},
	};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Message << "\n" << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Run.Err;
		EXPECT_EQ(Run.Out, "") << Case.Message;
	}
}
