#include "Engine/DeveloperSettings.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "TestSupport.h"
#include "UObject/Reflection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

class UTestSettingsBase : public UDeveloperSettings
{
	DECLARE_CLASS(UTestSettingsBase, UDeveloperSettings)

	~UTestSettingsBase() override = 0;
};
UTestSettingsBase::~UTestSettingsBase() = default;

class UTestEditorSettings : public UTestSettingsBase
{
	DECLARE_CLASS(UTestEditorSettings, UTestSettingsBase)

	FString Folder = "Default";
	FName RootFolder = "Root";
	TArray<FName> Folders;
	int32 EveryNthTick = 1;
	bool bSpawnArrows = false;
};

class UTestListedSettings : public UTestSettingsBase
{
	DECLARE_CLASS(UTestListedSettings, UTestSettingsBase)

	UTestListedSettings()
	{
		CategoryName = "Plugins";
		SectionName = "Listed";
	}
};

IMPLEMENT_CLASS(UTestSettingsBase)
{
}

IMPLEMENT_CLASS(UTestEditorSettings)
{
	Declare.ClassConfig("EditorConfig");
	Declare.ClassDisplayName("Test Editor");
	PROPERTY(Folder).Flags(CPF_Edit | CPF_Config);
	PROPERTY(RootFolder).Flags(CPF_Config);
	PROPERTY(Folders).Flags(CPF_Config);
	PROPERTY(EveryNthTick).Flags(CPF_Config);
	PROPERTY(bSpawnArrows).Flags(CPF_Edit | CPF_Config);
}

IMPLEMENT_CLASS(UTestListedSettings)
{
	Declare.ClassConfig("EditorConfig");
}

TEST(DeveloperSettingsTests, TheHostFindsEverySettingsClass)
{
	TArray<UClass*> Classes;
	GetDerivedClasses(UTestSettingsBase::StaticClass(), Classes, true);
	EXPECT_EQ(Classes, (TArray<UClass*>{UTestEditorSettings::StaticClass(), UTestListedSettings::StaticClass()})) << "in path order";

	GetDerivedClasses(UDeveloperSettings::StaticClass(), Classes, false);
	EXPECT_TRUE(Classes.Contains(UTestSettingsBase::StaticClass()));
	EXPECT_FALSE(Classes.Contains(UTestEditorSettings::StaticClass())) << "only direct subclasses";

	GetDerivedClasses(UDeveloperSettings::StaticClass(), Classes, true);
	EXPECT_TRUE(Classes.Contains(UTestListedSettings::StaticClass()));
	EXPECT_FALSE(Classes.Contains(UDeveloperSettings::StaticClass())) << "not the class itself";
}

TEST(DeveloperSettingsTests, TheDefaultObjectHoldsTheSettingsOfTheProjectConfig)
{
	FTempDirectory Project;
	Project.WriteFile("Config/EditorConfig.ini",
		"[/Script/EngineObjectsTests.TestEditorSettings]\n"
		"Folder=Corvane Data\n"
		"RootFolder=\"Root Folder\"\n"
		"+Folders=\"Single Fixtures\"\n"
		"+Folders=Spline Fixtures\n"
		"EveryNthTick=3\n"
		"bSpawnArrows=True\n");
	const FString PreviousProject = FPaths::ProjectDir();
	FPaths::SetProjectDir(FString(Project.Path().string()));
	GConfig->Reset();

	const UTestEditorSettings* Settings = UTestEditorSettings::StaticClass()->GetDefaultObject<UTestEditorSettings>();
	EXPECT_EQ(Settings->Folder.ToStdString(), "Corvane Data");
	EXPECT_EQ(Settings->RootFolder.ToString().ToStdString(), "Root Folder") << "a name is the whole value, blanks and all";
	EXPECT_EQ(Settings->Folders, (TArray<FName>{"Single Fixtures", "Spline Fixtures"}));
	EXPECT_EQ(Settings->EveryNthTick, 3);
	EXPECT_TRUE(Settings->bSpawnArrows);

	const struct
	{
		const UDeveloperSettings* Settings;
		const char* Category;
		const char* Section;
		const char* Title;
	} Cases[] = {
		{Settings, "EditorConfig", "TestEditorSettings", "Test Editor"},
		{UTestListedSettings::StaticClass()->GetDefaultObject<UTestListedSettings>(), "Plugins", "Listed", "TestListedSettings"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Case.Settings->GetContainerName(), FName("Editor"));
		EXPECT_EQ(Case.Settings->GetCategoryName(), FName(Case.Category));
		EXPECT_EQ(Case.Settings->GetSectionName(), FName(Case.Section));
		EXPECT_EQ(Case.Settings->GetSectionText().ToString().ToStdString(), Case.Title);
	}

	FPaths::SetProjectDir(PreviousProject);
	GConfig->Reset();
}

TEST(ConfigFileTests, QuotedValuesLoseTheirQuotesAndDecodeTheEnginesEscapes)
{
	struct FCase
	{
		const char* Line;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"Key=plain words", "plain words"},
		{"Key=\"Root Folder\"", "Root Folder"},
		{"Key =   \"padded\"   ", "padded"},
		{"Key=not \"quoted\"", "not \"quoted\""},
		{"Key=\"say \\\"hi\\\"\"", "say \"hi\""},
		{"Key=\"inner\"quote\"", "inner\"quote"},
		{"Key=\"back\\\\slash\"", "back\\slash"},
		{"Key=\"two\\nlines\"", "two\nlines"},
		{"Key=\"\\u00e9t\\u00C9\"", "\u00e9t\u00c9"},
		{"Key=\"\\4142\"", "A42"},
		{"Key=\"\\u00\"", "0"},
		{"Key=\"\\zz\"", ""},
		{"Key=\"ends in a backslash\\\"", "ends in a backslash"},
		{"Key=\"unclosed", "unclosed"},
		{"Key=\"\"", ""},
		{"Key=\"", ""},
	};
	for (const FCase& Case : Cases)
	{
		FConfigFile File;
		File.ParseText(std::string("[Section]\n") + Case.Line + "\n");
		FString Value;
		ASSERT_TRUE(File.GetString("Section", "Key", Value)) << Case.Line;
		EXPECT_EQ(Value.ToStdString(), Case.Expected) << Case.Line;
	}
}

TEST(ConfigFileTests, WritingASectionKeepsEveryOtherLineOfTheFile)
{
	FTempDirectory Project;
	const FString Filename = Project.WriteFile("Config/Editor.ini",
		"; a comment the user wrote\n"
		"[Colours]\r\n"
		"/Game=(R=1)\n"
		"\n"
		"[Open]\n"
		"Sequence=/Game/Old.Old\n"
		"Stale=1\n"
		"[Other]\n"
		"Key=Value\n");
	ASSERT_TRUE(FConfigFile::WriteSection(Filename, "Open", {"Sequence=/Game/New.New"}));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
	EXPECT_EQ(Text.ToStdString(), "; a comment the user wrote\n[Colours]\n/Game=(R=1)\n\n[Other]\nKey=Value\n\n[Open]\nSequence=/Game/New.New\n");

	// No lines: the section goes; a file that did not exist is made.
	ASSERT_TRUE(FConfigFile::WriteSection(Filename, "Open", {}));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
	EXPECT_EQ(Text.ToStdString(), "; a comment the user wrote\n[Colours]\n/Game=(R=1)\n\n[Other]\nKey=Value\n");
	const FString Fresh = Project / "Config/Fresh.ini";
	ASSERT_TRUE(FConfigFile::WriteSection(Fresh, "Open", {"A=1"}));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Fresh));
	EXPECT_EQ(Text.ToStdString(), "[Open]\nA=1\n");
}

// A config file is replaced (a new inode) only when its text changes, and never while the project is
// open to look only: another run that reads or rewrites it meanwhile loses nothing.
TEST(ConfigFileTests, ASectionIsWrittenOnlyWhenItChangesAndNeverInAReadOnlyProject)
{
	FTempDirectory Project;
	const FString Filename = Project.WriteFile("Config/Editor.ini", "[Open]\nSequence=/Game/A.A\n");
	const auto Inode = [&Filename] {
		struct stat Status;
		return ::stat(*Filename, &Status) == 0 ? Status.st_ino : 0;
	};
	const ino_t Original = Inode();
	ASSERT_TRUE(FConfigFile::WriteSection(Filename, "Open", {"Sequence=/Game/A.A"}));
	EXPECT_EQ(Inode(), Original) << "the same text is not written again";
	ASSERT_TRUE(FConfigFile::WriteSection(Project / "Config/None.ini", "Open", {}));
	EXPECT_FALSE(std::filesystem::exists(Project.Path() / "Config/None.ini")) << "no file for no lines";

	FApp::SetProjectReadOnly(true);
	EXPECT_FALSE(FConfigFile::WriteSection(Filename, "Open", {"Sequence=/Game/B.B"}));
	FApp::SetProjectReadOnly(false);
	EXPECT_EQ(Inode(), Original);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
	EXPECT_EQ(Text.ToStdString(), "[Open]\nSequence=/Game/A.A\n");

	ASSERT_TRUE(FConfigFile::WriteSection(Filename, "Open", {"Sequence=/Game/B.B"}));
	EXPECT_NE(Inode(), Original) << "a change is written";
}
