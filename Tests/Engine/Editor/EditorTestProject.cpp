/*
 * Shared setup for the editor test fixtures. SetUp mounts the temporary directory's Project folder
 * as the project, and turns off and clears notification output. TearDown drops every /Game/
 * package, so no test sees another test's assets.
 */
#include "EditorTestProject.h"

#include "EngineAssets.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"

void FEditorTest::SetUp()
{
	FEngineAssets::MountProject(FString((Temp.Path() / "Project").string()));
	FSlateNotificationManager::Get().SetOutput(nullptr);
	FSlateNotificationManager::Get().ClearShownNotifications();
}

void FEditorTest::TearDown()
{
	ForgetAssets();
}

void FEditorTest::ForgetAssets()
{
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		if (Package->GetName().StartsWith("/Game/"))
		{
			Package->MarkAsGarbage();
		}
	}
	CollectGarbage();
}

FString FEditorTest::ContentFile(const char* Relative) const
{
	// For "Imports/Show" this gives <temp>/Project/Content/Imports/Show with the asset package
	// extension appended.
	return FString((Temp.Path() / "Project" / "Content" / Relative).string()) + FPackageName::GetAssetPackageExtension();
}

TArray<uint8> FEditorTest::ReadBytes(const FString& Filename)
{
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *Filename);
	return Bytes;
}
