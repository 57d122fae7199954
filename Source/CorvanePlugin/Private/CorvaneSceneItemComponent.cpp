#include "CorvaneSceneItemComponent.h"

#include "Components/SceneComponent.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneSceneItemComponent)
{
	Declare.ClassConfig("Engine");
	const FString Category = "CorvaneSceneItemComponent";
	const EPropertyFlags Shown = CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected;
	PROPERTY(SceneItem).Flags(Shown).Category(Category);
	PROPERTY(PathFixture).Flags(Shown).Category(Category);
	PROPERTY(bPathFixture).Flags(Shown).Category(Category);
	PROPERTY(PathFixtureSpline).Flags(Shown).Category(Category);
	PROPERTY(bPathFixtureSpline).Flags(Shown).Category(Category);
	PROPERTY(LibraryFixture).Flags(Shown).Category(Category);
	PROPERTY(InitialRelativeScales).Category(Category);
	PROPERTY(InitialRelativeRotations).Category(Category);
	PROPERTY(SpawnedTransform).Flags(CPF_Protected).Category(Category);
	PROPERTY(AppliedRootTransform).Flags(CPF_Protected).Category(Category);
}
