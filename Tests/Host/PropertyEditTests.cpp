#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Details/PropertyEdit.h"
#include "EditorHostRunner.h"
#include "EditorSession.h"
#include "Project/CorvaneProject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The details-panel edits reach the assets' own change handling, with the member property that
// holds the change.
TEST(PropertyEditTests, EditsNotifyTheAssetWithTheMemberProperty)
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
}
