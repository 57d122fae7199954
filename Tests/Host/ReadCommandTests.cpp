#include "EditorHostRunner.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ReadCommandTests, PrintsTheSampleProjectWithReflectedNames)
{
	const FEditorRun Run = RunEditor({"read", SourcePath("Content/Samples/SampleProject.cv")});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	for (const char* Expected : {"\"PatchToPoint\":", "\"bEnable\":", "\"BeamSettings\":", "\"Type\": \"Spotlight\"", "\"FixturesLibrary\":"})
	{
		EXPECT_NE(Run.Out.find(Expected), std::string::npos) << Expected;
	}
}

TEST(ReadCommandTests, PrintsALibraryFile)
{
	const FEditorRun Run = RunEditor({"read", SourcePath("Content/Samples/SampleFixtures.cvlib")});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_NE(Run.Out.find("\"Channels\":"), std::string::npos);
}

TEST(ReadCommandTests, UnreadableAndForeignFilesFailWithAMessage)
{
	FTempDirectory Folder;
	const FString Broken = Folder.WriteFile("broken.cv", "<head><scene>");
	const FString Foreign = Folder.WriteFile("foreign.cv", "<project/>");

	// The message box goes to standard error: standard output holds nothing but a command's result.
	const FEditorRun Missing = RunEditor({"read", (Folder / "missing.cv").ToStdString()});
	EXPECT_NE(Missing.ExitCode, 0);
	EXPECT_NE(Missing.Err.find("Invalid dataflow xml-markup."), std::string::npos) << Missing.Err;
	EXPECT_TRUE(Missing.Out.empty()) << Missing.Out;

	const FEditorRun Malformed = RunEditor({"read", Broken.ToStdString()});
	EXPECT_NE(Malformed.ExitCode, 0);
	EXPECT_NE(Malformed.Err.find("Invalid dataflow xml-markup."), std::string::npos) << Malformed.Err;
	EXPECT_TRUE(Malformed.Out.empty()) << Malformed.Out;

	const FEditorRun WrongRoot = RunEditor({"read", Foreign.ToStdString()});
	EXPECT_NE(WrongRoot.ExitCode, 0);
	EXPECT_NE(WrongRoot.Err.find("root element is not \"head\""), std::string::npos) << WrongRoot.Err;
	EXPECT_EQ(WrongRoot.Err.find("Invalid dataflow"), std::string::npos);

	const FEditorRun Unknown = RunEditor({"read", Folder.WriteFile("notes.txt", "x").ToStdString()});
	EXPECT_NE(Unknown.ExitCode, 0);

	// A pipe with no writer would keep a reader waiting for ever.
	for (const char* Name : {"pipe.cv", "pipe.cvue"})
	{
		const std::string Pipe = (Folder.Path() / Name).string();
		ASSERT_EQ(::mkfifo(Pipe.c_str(), 0644), 0);
		const FEditorRun Run = RunEditor({"read", Pipe});
		EXPECT_EQ(Run.ExitCode, 1) << Name;
		EXPECT_NE(Run.Err.find("cannot read '" + Pipe + "': it is not a regular file"), std::string::npos) << Run.Err;
	}
}

TEST(ReadCommandTests, PrintsAGeometryFileWithItsPixels)
{
	const FEditorRun Run = RunEditor({"read", SourcePath("Content/Samples/SampleGeometry.cvue")});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	for (const char* Expected : {"\"Mode\": \"RGB\"", "\"RenderType\": \"wallwasher\"", "\"Univ\": 2", "\"Addr\": 13", "\"QW\": 0.70710677"})
	{
		EXPECT_NE(Run.Out.find(Expected), std::string::npos) << Expected;
	}
}
