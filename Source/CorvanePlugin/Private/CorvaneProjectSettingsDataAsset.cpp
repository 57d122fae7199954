#include "CorvaneProjectSettingsDataAsset.h"

#include "CorvaneProjectActorComponent.h"

IMPLEMENT_CLASS(UCorvaneProjectSettingsDataAsset)
{
	const FString Category = "CorvaneProjectSettingsDataAsset";
	PROPERTY(AllowedFixtureNames)
		.Flags(CPF_Edit)
		.Category(Category + "|AllowedFixtureNames")
		.ToolTip("checks if Fixture Name is allowed if has at least one item in list");
	PROPERTY(bUseAllowedFixtureNames).Flags(CPF_Edit).Category(Category + "|AllowedFixtureNames").ToolTip("check to use AllowedFixtureNames");
	PROPERTY(DeniedFixtureNames).Flags(CPF_Edit).Category(Category + "|DeniedFixtureNames");
	PROPERTY(bUseDeniedFixtureNames).Flags(CPF_Edit).Category(Category + "|DeniedFixtureNames").ToolTip("check to use DeniedFixtureNames");
	PROPERTY(bSpawnMeshes).Flags(CPF_Edit).Category(Category + "|Meshes");
	PROPERTY(ProjectActorComponentClass)
		.Flags(CPF_Edit)
		.Category(Category + "|ProjectActorComponent")
		.ToolTip("class of CorvaneProjectActorComponent to add to CorvaneProjectActor");
	PROPERTY(ProjectRootTransform).Flags(CPF_Edit | CPF_Protected).Category(Category + "|ProjectRoot").ToolTip("World Transform for Project Root");
	PROPERTY(bUseProjectRootTransform).Flags(CPF_Edit).Category(Category + "|ProjectRoot").ToolTip("check to use ProjectRootTransform");
	PROPERTY(bAttachProjectRoot).Flags(CPF_Edit).Category(Category + "|ProjectRoot").ToolTip("check to attach Spawned Actors to Project Root");
}

void UCorvaneProjectSettingsDataAsset::SetProjectRootTransform(const FTransform& InProjectRootTransform)
{
	if (!ProjectRootTransform.Equals(InProjectRootTransform, 0.0))
	{
		ProjectRootTransform = InProjectRootTransform;
		MarkPackageDirty();
	}
}

void UCorvaneProjectSettingsDataAsset::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	const FName MemberPropertyName = PropertyChangedEvent.GetMemberPropertyName();
	if (MemberPropertyName == FName("ProjectRootTransform"))
	{
		OnProjectRootTransformChanged.Broadcast();
	}
	else if (MemberPropertyName == FName("bUseProjectRootTransform"))
	{
		OnUseProjectRootTransformChanged.Broadcast();
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}
