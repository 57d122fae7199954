#include "Engine/DeveloperSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "TestSupport.h"
#include "UObject/Reflection.h"

#include <gtest/gtest.h>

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
		"EveryNthTick=3\n"
		"bSpawnArrows=True\n");
	const FString PreviousProject = FPaths::ProjectDir();
	FPaths::SetProjectDir(FString(Project.Path().string()));
	GConfig->Reset();

	const UTestEditorSettings* Settings = UTestEditorSettings::StaticClass()->GetDefaultObject<UTestEditorSettings>();
	EXPECT_EQ(Settings->Folder.ToStdString(), "Corvane Data");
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
