#include "DesktopPlatformModule.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(FConsoleDesktopPlatformTest, PresetFilesAnswerAnInteractiveTerminalIsAskedAndOtherwiseTheDialogIsCanceled)
{
	struct FCase
	{
		const char* Name;
		TArray<FString> Preset;
		bool bInteractive;
		const char* Input;
		uint32 Flags;
		TArray<FString> Expected;
	};
	const FString Cwd = FPaths::ConvertRelativePathToFull(".");
	for (const FCase& Case : {FCase{"preset", {"/data/a.cue", "/data/b.cue"}, false, "", EFileDialogFlags::None, {"/data/a.cue"}},
			 FCase{"preset, several", {"/data/a.cue", "/data/b.cue"}, true, "/x.cue\n", EFileDialogFlags::Multiple, {"/data/a.cue", "/data/b.cue"}},
			 FCase{"typed", {}, true, "  /data/c.cue \n/data/d.cue\n", EFileDialogFlags::None, {"/data/c.cue"}},
			 FCase{"typed, several", {}, true, "/data/c.cue\nrel.cue\n\n/data/e.cue\n", EFileDialogFlags::Multiple, {"/data/c.cue", FPaths::Combine(Cwd, "rel.cue")}},
			 FCase{"empty line", {}, true, "\n", EFileDialogFlags::None, {}}, FCase{"nobody to ask", {}, false, "/data/c.cue\n", EFileDialogFlags::None, {}}})
	{
		std::istringstream Input(Case.Input);
		std::ostringstream Output;
		FConsoleDesktopPlatform Dialogs(Input, Output, Case.bInteractive);
		Dialogs.SetPresetFiles(Case.Preset);
		TArray<FString> Chosen{"stale"};
		EXPECT_EQ(Dialogs.OpenFileDialog(nullptr, "Pick a CUE", "", "", "CUE (*.cue)|*.cue", Case.Flags, Chosen), !Case.Expected.IsEmpty()) << Case.Name;
		EXPECT_EQ(Chosen, Case.Expected) << Case.Name;
		EXPECT_TRUE(Output.str().starts_with("Pick a CUE\n")) << Case.Name << ": " << Output.str();
	}
}
