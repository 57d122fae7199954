/*
 * Tests how the editor subsystem finds, creates and saves the project's meta data, settings and
 * project data assets, and how it reacts to deletions. A lookup goes first through the reference
 * held in the plugin settings, then to a fixed path under /Game/CorvanePlugin/Data. Assets are
 * created only when the caller passes true. The tests observe the outcome through returned paths,
 * the settings' references, FilesOnDisk, package dirty flags and the dialogs the fixture records.
 * Editor config written with WriteEditorConfig under SettingsSection stands for what the user
 * configured.
 */
#include "CorvaneCUEDataAsset.h"
#include "CorvaneEditorHelper.h"
#include "CorvanePluginSettings.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Editor/EditorDelegates.h"
#include "EditorAssetLibrary.h"
#include "Engine/Engine.h"
#include "Misc/FileHelper.h"

namespace
{
// Object path in Package.Object form, which is how GetPathName reports it.
const char* const MetaPath = "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.CorvaneProjectMetaDataAsset";
const char* const MetaFile = "Project/Content/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.asset";
const char* const SettingsFile = "Project/Content/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.asset";
// Each WriteEditorConfig text starts with this header, so that its keys land in the plugin
// settings' section.
const char* const SettingsSection = "[/Script/CorvanePlugin.CorvanePluginSettings]\n";

std::string PathOf(const UObject* Object)
{
	// A null object yields the text "null", so expectations can compare strings in every case.
	return Object ? Object->GetPathName().ToStdString() : "null";
}

// The protected clean-up entry, as the subsystem's own code reaches it.
struct FSubsystemAccess : public UCorvaneProjectEditorSubsystem
{
	using UCorvaneProjectEditorSubsystem::UnreferenceObject;
};
} // namespace

class FCorvaneProjectEditorSubsystemTest : public FCorvanePluginTest
{
protected:
	static UCorvanePluginSettings* Settings() { return UCorvanePluginSettings::Get(); }

	// The project as a previous editor run left it: meta data asset and a project saved, the
	// settings' references empty again. Returns the project's path.
	std::string SaveProjectAndRestart()
	{
		// Creating the project asset also creates and saves the meta data asset, as the
		// FilesOnDisk check in ProjectDataAssetIsReturnedOnlyWhenCreated shows.
		const std::string ProjectPath = PathOf(UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Show_CorvaneProjectDataAsset", true));
		EXPECT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
		ForgetAssets();
		// Later lookups then have to find the assets at their fixed paths.
		Settings()->SetProjectMetaDataAsset(nullptr);
		Settings()->SetProjectSettingsDataAsset(nullptr);
		return ProjectPath;
	}
};

TEST_F(FCorvaneProjectEditorSubsystemTest, MetaDataAssetIsCreatedOnlyWhenAskedAndNotSaved)
{
	// Passing false only looks: it creates no asset and stores no reference.
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false), nullptr);
	EXPECT_EQ(FindPackage("/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"), nullptr);
	EXPECT_TRUE(Settings()->ProjectMetaDataAsset.IsNull());

	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	EXPECT_EQ(PathOf(Meta), MetaPath);
	EXPECT_EQ(Settings()->GetProjectMetaDataAsset(), Meta);
	// The new asset is created and referenced but not saved; its package stays dirty.
	EXPECT_TRUE(Meta->GetPackage()->IsDirty());
	EXPECT_TRUE(FilesOnDisk().empty()) << "creating is not saving";
	// A second lookup without creating finds the same object through the stored reference.
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false), Meta);
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneProjectEditorSubsystemTest, MetaDataAssetIsFoundByReferenceThenAtItsPath)
{
	SaveProjectAndRestart();
	NewAsset<UCorvaneProjectMetaDataAsset>("/Game/Elsewhere/Meta");
	NewAsset<UCorvaneProjectSettingsDataAsset>("/Game/Elsewhere/Settings");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();

	struct FCase
	{
		const char* Name;
		const char* Reference;
		bool bCreate;
		const char* Expected;
		const char* ExpectedReference;
	};
	// With no usable reference, the lookup falls back to MetaPath. A reference is written only
	// when creating with none set. One that points to nothing, or to another class, is left
	// exactly as written.
	const FCase Cases[] = {
		{"no reference", "", false, MetaPath, ""},
		{"no reference, creating", "", true, MetaPath, MetaPath},
		{"a reference", "/Game/Elsewhere/Meta.Meta", false, "/Game/Elsewhere/Meta.Meta", "/Game/Elsewhere/Meta.Meta"},
		{"a reference to nothing", "/Game/Elsewhere/Gone.Gone", false, MetaPath, "/Game/Elsewhere/Gone.Gone"},
		{"a reference to another class", "/Game/Elsewhere/Settings.Settings", false, MetaPath, "/Game/Elsewhere/Settings.Settings"},
	};
	for (const FCase& Case : Cases)
	{
		// The config is rewritten for each case, so the cases do not depend on one another.
		WriteEditorConfig(std::string(SettingsSection) + "ProjectMetaDataAsset=" + Case.Reference + "\n");
		const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(Case.bCreate);
		EXPECT_EQ(PathOf(Meta), Case.Expected) << Case.Name;
		EXPECT_EQ(Settings()->ProjectMetaDataAsset.ToString().ToStdString(), Case.ExpectedReference) << Case.Name;
		ForgetAssets();
	}
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneProjectEditorSubsystemTest, NothingIsKeptBetweenCalls)
{
	UCorvaneProjectMetaDataAsset* First = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	ASSERT_TRUE(FCorvaneEditorHelper::SaveAsset(First));
	ASSERT_TRUE(FCorvaneEditorHelper::DeleteAsset(First));

	// The reference still names the deleted asset, yet the lookup reports nothing.
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false), nullptr) << "deleted behind the reference's back";
	// Creating again makes a new asset at the fixed path and points the reference at it.
	UCorvaneProjectMetaDataAsset* Second = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	EXPECT_EQ(PathOf(Second), MetaPath);
	EXPECT_TRUE(IsValid(Second));
	EXPECT_EQ(Settings()->GetProjectMetaDataAsset(), Second);
}

TEST_F(FCorvaneProjectEditorSubsystemTest, SettingsDataAssetIsCreatedSavedAndLinkedFromTheMetaDataAsset)
{
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(false), nullptr);
	EXPECT_TRUE(FilesOnDisk().empty());

	// Creating the settings asset also creates the meta data asset, links the two, and saves both,
	// so neither package stays dirty.
	UCorvaneProjectSettingsDataAsset* ProjectSettings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
	ASSERT_NE(ProjectSettings, nullptr);
	EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{MetaFile, SettingsFile}));
	EXPECT_EQ(Settings()->GetProjectSettingsDataAsset(), ProjectSettings);
	UCorvaneProjectMetaDataAsset* Meta = Settings()->GetProjectMetaDataAsset();
	ASSERT_NE(Meta, nullptr);
	EXPECT_EQ(Meta->GetProjectSettingsDataAsset(), ProjectSettings);
	EXPECT_FALSE(Meta->GetPackage()->IsDirty());
	EXPECT_FALSE(ProjectSettings->GetPackage()->IsDirty());

	ForgetAssets();
	Settings()->SetProjectMetaDataAsset(nullptr);
	Settings()->SetProjectSettingsDataAsset(nullptr);
	// With the references cleared and the objects forgotten, both assets are found from disk at
	// their fixed paths, still linked.
	const UCorvaneProjectSettingsDataAsset* Found = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(false);
	EXPECT_EQ(PathOf(Found), "/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.CorvaneProjectSettingsDataAsset");
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false)->GetProjectSettingsDataAsset(), Found) << "the link was saved";
}

TEST_F(FCorvaneProjectEditorSubsystemTest, ProjectDataAssetIsReturnedOnlyWhenCreated)
{
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Show_CorvaneProjectDataAsset", false), nullptr);
	EXPECT_TRUE(FilesOnDisk().empty());

	UCorvaneProjectDataAsset* First = UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Show_CorvaneProjectDataAsset", true);
	EXPECT_EQ(PathOf(First), "/Game/CorvanePlugin/Data/Show_CorvaneProjectDataAsset.Show_CorvaneProjectDataAsset");
	EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{MetaFile, "Project/Content/CorvanePlugin/Data/Show_CorvaneProjectDataAsset.asset"}));
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
	EXPECT_EQ(Meta->GetProjectDataAsset(), First);
	EXPECT_FALSE(Meta->GetPackage()->IsDirty());

	// A lookup without creating never returns the project asset, even one that exists.
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Show_CorvaneProjectDataAsset", false), nullptr) << "even though it exists";

	// Importing the same file again: the asset tools ask before replacing the project.
	FLogCapture Log;
	// The queued answer is given to the YesNo dialog about replacing the project. No returns null,
	// clears the meta data's link and saves that, and keeps the first asset.
	Dialogs.PushAnswer(EAppReturnType::No);
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Show_CorvaneProjectDataAsset", true), nullptr);
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].MessageType, EAppMsgType::YesNo);
	EXPECT_EQ(Meta->GetProjectDataAsset(), nullptr) << "declining leaves no current project";
	EXPECT_TRUE(IsValid(First)) << "the earlier project asset stays";
	EXPECT_FALSE(Meta->GetPackage()->IsDirty()) << "the cleared link is saved";

	// Yes replaces the project: the first asset is no longer valid, and the link points to the new
	// one.
	Dialogs.PushAnswer(EAppReturnType::Yes);
	UCorvaneProjectDataAsset* Second = UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Show_CorvaneProjectDataAsset", true);
	ASSERT_TRUE(IsValid(Second));
	EXPECT_FALSE(IsValid(First));
	EXPECT_EQ(Meta->GetProjectDataAsset(), Second);
	EXPECT_FALSE(Meta->GetPackage()->IsDirty());
}

TEST_F(FCorvaneProjectEditorSubsystemTest, NamesFromOutsideThatTheEngineRejectsCreateNothing)
{
	const std::string Current = SaveProjectAndRestart();
	ASSERT_EQ(Current, "/Game/CorvanePlugin/Data/Show_CorvaneProjectDataAsset.Show_CorvaneProjectDataAsset");
	const std::vector<std::string> FilesBefore = FilesOnDisk();

	FLogCapture Log;
	// Names that climb out of the folder, or contain a space, a slash or a colon, and the empty
	// name are each rejected, with one dialog per name.
	for (const char* Name : {"../Show", "../../../Show", "Show Night", "Shows/Night", "Show:Night", ""})
	{
		const int32 DialogsBefore = Dialogs.GetShownDialogs().Num();
		EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset(Name, true), nullptr) << Name;
		ASSERT_EQ(Dialogs.GetShownDialogs().Num(), DialogsBefore + 1) << Name;
		const std::string Message = Dialogs.GetShownDialogs().Last().Message.ToStdString();
		// rfind from position 0 returns 0 only when the message starts with the given prefix.
		EXPECT_EQ(Message.rfind(std::string("Cannot create the asset '") + Name + "' in '/Game/CorvanePlugin/Data': ", 0), 0u) << Message;
		EXPECT_EQ(FilesOnDisk(), FilesBefore) << Name;
		const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
		EXPECT_EQ(Meta->GetProjectDataAsset(), nullptr) << Name << ": a failed creation leaves no current project";
		EXPECT_FALSE(Meta->GetPackage()->IsDirty()) << Name << ": the cleared link is saved";
		// Cutting at the last '.' turns the object path into the package path
		// "/Game/CorvanePlugin/Data/Show_CorvaneProjectDataAsset".
		EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist(FString(Current.substr(0, Current.rfind('.'))))) << Name << ": the earlier project stays on disk";
	}

	// The data folder is outside input too when the config names it.
	ForgetAssets();
	// A data folder that climbs out of the content folder makes creation fail, and no reference or
	// file is left behind.
	WriteEditorConfig(std::string(SettingsSection) + "CorvanePluginContentDataFolder=../Outside\n");
	const std::vector<std::string> FilesWithConfig = FilesOnDisk();
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true), nullptr);
	EXPECT_TRUE(Settings()->ProjectSettingsDataAsset.IsNull());
	EXPECT_EQ(FilesOnDisk(), FilesWithConfig);
	// The six names above gave one dialog each, so the failure with the configured folder makes at
	// least seven.
	EXPECT_GE(Dialogs.GetShownDialogs().Num(), 7);
}

TEST_F(FCorvaneProjectEditorSubsystemTest, AnAssetOfAnotherClassAtTheFixedPathIsNeverReplaced)
{
	// A project data asset occupies the meta data asset's fixed path.
	NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	const std::vector<std::string> FilesBefore = FilesOnDisk();

	FLogCapture Log;
	// Looking without creating returns null and shows no dialog. Only the creating call below
	// reports that the path is taken, since one dialog is seen in all.
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false), nullptr);
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true), nullptr);
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1);
	EXPECT_NE(Dialogs.GetShownDialogs()[0].Message.ToStdString().find("already exists"), std::string::npos);
	EXPECT_TRUE(Settings()->ProjectMetaDataAsset.IsNull());
	EXPECT_EQ(FilesOnDisk(), FilesBefore);
}

TEST_F(FCorvaneProjectEditorSubsystemTest, UnreferencingDropsEveryCUEEntryOfTheObject)
{
	// With no meta data asset yet, unreferencing creates none.
	FSubsystemAccess::UnreferenceObject(NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Lonely"));
	EXPECT_EQ(FindPackage("/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"), nullptr) << "nothing to unreference from";

	UCorvaneCUEDataAsset* Opening = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Opening");
	UCorvaneCUEDataAsset* Finale = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Finale");
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	// Opening is listed twice, to show that every entry of an object is dropped.
	Meta->GetCUEsRef() = {Opening, Finale, Opening};
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	int32 Broadcasts = 0;
	Meta->OnMetaDataAssetChanged.AddLambda([&Broadcasts] { ++Broadcasts; });

	// An object that is not listed, and a null one, leave the list and the package untouched.
	FSubsystemAccess::UnreferenceObject(NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Other"));
	FSubsystemAccess::UnreferenceObject(nullptr);
	EXPECT_EQ(Meta->GetCUEs().Num(), 3);
	EXPECT_FALSE(Meta->GetPackage()->IsDirty());

	// Both Opening entries go, and Finale stays. The package is marked but not saved, and no
	// listener is told.
	FSubsystemAccess::UnreferenceObject(Opening);
	ASSERT_EQ(Meta->GetCUEs().Num(), 1);
	EXPECT_EQ(Meta->GetCUEs()[0].Get(), Finale);
	EXPECT_TRUE(Meta->GetPackage()->IsDirty()) << "marked, left for the caller to save";
	EXPECT_EQ(Broadcasts, 0);
}

TEST_F(FCorvaneProjectEditorSubsystemTest, TheEngineMakesTheSubsystemWhichHearsDeletionsWhileItLives)
{
	// Without an engine, Get finds no subsystem.
	ASSERT_EQ(GEngine, nullptr);
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::Get(), nullptr);

	UEngine* Engine = NewObject<UEngine>();
	GEngine = Engine;
	// Init creates the subsystem, which binds itself to OnAssetsPreDelete.
	Engine->Init();
	UCorvaneProjectEditorSubsystem* Subsystem = UCorvaneProjectEditorSubsystem::Get();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_TRUE(FEditorDelegates::OnAssetsPreDelete.IsBoundToObject(Subsystem));

	// A deletion the subsystem hears leaves the project's assets alone.
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	UCorvaneCUEDataAsset* Opening = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Opening");
	Meta->GetCUEsRef().Add(Opening);
	// Deleting a listed CUE asset leaves the meta data asset's entry in place.
	EXPECT_TRUE(UEditorAssetLibrary::DeleteLoadedAsset(Opening));
	EXPECT_EQ(Meta->GetCUEs().Num(), 1);

	// PreExit unbinds the subsystem from the deletion delegate.
	Engine->PreExit();
	EXPECT_FALSE(FEditorDelegates::OnAssetsPreDelete.IsBoundToObject(Subsystem));
	// GEngine is reset and the engine collected, so later tests start with no engine, as the first
	// assertion here requires.
	GEngine = nullptr;
	Engine->MarkAsGarbage();
	CollectGarbage();
}
