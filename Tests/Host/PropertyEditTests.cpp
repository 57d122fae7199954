#include "AssetToolsModule.h"
#include "CorvaneCVUEDataAsset.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Details/PropertyEdit.h"
#include "EditorHostRunner.h"
#include "EditorAssetLibrary.h"
#include "EditorSession.h"
#include "Factories/DataAssetFactory.h"
#include "Project/CorvaneProject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The details-panel edits and buttons reach the assets' own change handling, with the member
// property that holds the change, and leave the package to be saved.
TEST(PropertyEditTests, EditsAndButtonsReachTheAssetAsTheDetailsPanelDoes)
{
	FTempDirectory Project;
	FEditorSession::FOptions Options;
	Options.ProjectDir = FString(Project.Path().string());
	Options.PluginDir = CORVANE_PLUGIN_DIR;
	Options.bSaveOnExit = false;
	FEditorSession Session(Options);
	FString Error;
	ASSERT_TRUE(Session.Boot(Error)) << *Error;

	UCorvaneProjectSettingsDataAsset* Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
	ASSERT_NE(Settings, nullptr);
	int32 TransformBroadcasts = 0;
	Settings->OnProjectRootTransformChanged.AddLambda([&TransformBroadcasts]() { ++TransformBroadcasts; });

	ASSERT_TRUE(SetPropertyFromJson(Settings, "ProjectRootTransform.Translation", "{\"X\": 250}", Error)) << *Error;
	EXPECT_EQ(TransformBroadcasts, 1);
	EXPECT_EQ(Settings->GetProjectRootTransform().GetTranslation().X, 250);
	ASSERT_TRUE(SetPropertyFromJson(Settings, "bAttachProjectRoot", "true", Error)) << *Error;
	EXPECT_EQ(TransformBroadcasts, 1);
	EXPECT_FALSE(SetPropertyFromJson(Settings, "ProjectRootTransform.Translation", "{\"X\": \"far\"}", Error));
	EXPECT_EQ(Settings->GetProjectRootTransform().GetTranslation().X, 250) << "a refused edit changes nothing";
	EXPECT_EQ(TransformBroadcasts, 1);

	UCorvaneProjectDataAsset* ProjectAsset = UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset("Sample_CorvaneProjectDataAsset", true);
	ASSERT_NE(ProjectAsset, nullptr);
	const std::string SamplePath = SourcePath("Content/Samples/SampleProject.cv");
	ASSERT_TRUE(SetPropertyFromJson(ProjectAsset, "ProjectPath", "{\"FilePath\": \"" + SamplePath + "\"}", Error)) << *Error;
	EXPECT_FALSE(ProjectAsset->Project.Scene.SceneItems.SceneItems.IsEmpty()) << "editing the path reads the project";
	ASSERT_TRUE(SetPropertyFromJson(ProjectAsset, "ProjectPath.FilePath", "\"\"", Error)) << *Error;
	EXPECT_TRUE(ProjectAsset->Project.Scene.SceneItems.SceneItems.IsEmpty()) << "an empty path leaves an empty project";

	// A button that changes the asset leaves its package dirty, so that the end of the command saves it.
	UDataAssetFactory* Factory = NewObject<UDataAssetFactory>(GetTransientPackage());
	Factory->DataAssetClass = UCorvaneCVUEDataAsset::StaticClass();
	UCorvaneCVUEDataAsset* Geometry =
		Cast<UCorvaneCVUEDataAsset>(FAssetToolsModule::GetModule().Get().CreateAsset("Geometry", "/Game/Data", UCorvaneCVUEDataAsset::StaticClass(), Factory, NAME_None));
	ASSERT_NE(Geometry, nullptr);
	Geometry->FilePath.FilePath = FString(SourcePath("Content/Samples/SampleGeometry.cvue"));
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ASSERT_FALSE(Geometry->GetPackage()->IsDirty());

	ASSERT_TRUE(CallEditorFunction(Geometry, "Reimport", Error)) << *Error;
	EXPECT_FALSE(Geometry->Data.Splines.IsEmpty()) << "the button read the file";
	EXPECT_TRUE(Geometry->GetPackage()->IsDirty());

	EXPECT_FALSE(CallEditorFunction(Geometry, "NoSuchButton", Error));
	EXPECT_NE(Error.Find("has no button 'NoSuchButton'"), INDEX_NONE) << *Error;
}
