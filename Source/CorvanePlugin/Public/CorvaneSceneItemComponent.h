#pragma once

#include "Components/ActorComponent.h"
#include "Project/CorvaneFixturesLibrary.h"
#include "Project/CorvaneProject.h"

class USceneComponent;

// What a spawned actor was made from: its scene item, its path fixture (single or spline), its
// fixture type and where spawning put it. Saved with the level.
class UCorvaneSceneItemComponent : public UActorComponent
{
	DECLARE_CLASS(UCorvaneSceneItemComponent, UActorComponent)

	void SetSceneItem(const FCorvaneSceneItem& InSceneItem) { SceneItem = InSceneItem; }
	// The patch and the fixture type decide which DMX channels colour the actor: what mirrors
	// them hears of the change.
	void SetPathFixture(const FCorvanePathFixture& InPathFixture)
	{
		PathFixture = InPathFixture;
		bPathFixture = true;
		FStructuralChanges::Note();
	}
	void SetPathFixtureSpline(const FCorvanePathFixtureSpline& InPathFixtureSpline)
	{
		PathFixtureSpline = InPathFixtureSpline;
		bPathFixtureSpline = true;
		FStructuralChanges::Note();
	}
	void SetLibraryFixture(const FCorvaneLibraryFixture& InLibraryFixture)
	{
		LibraryFixture = InLibraryFixture;
		FStructuralChanges::Note();
	}
	void SetSpawnedTransform(const FTransform& InSpawnedTransform) { SpawnedTransform = InSpawnedTransform; }
	// The project root transform the actor's world transform was last placed under, while the
	// actor follows the root without being attached to it.
	void SetAppliedRootTransform(const FTransform& InAppliedRootTransform) { AppliedRootTransform = InAppliedRootTransform; }

	const FCorvaneSceneItem& GetSceneItem() const { return SceneItem; }
	const FCorvanePathFixture& GetPathFixture() const { return PathFixture; }
	const FCorvanePathFixtureSpline& GetPathFixtureSpline() const { return PathFixtureSpline; }
	const FCorvaneLibraryFixture& GetLibraryFixture() const { return LibraryFixture; }
	const FTransform& GetSpawnedTransform() const { return SpawnedTransform; }
	const FTransform& GetAppliedRootTransform() const { return AppliedRootTransform; }
	bool HasPathFixture() const { return bPathFixture; }
	bool HasPathFixtureSpline() const { return bPathFixtureSpline; }

protected:
	FCorvaneSceneItem SceneItem;
	FCorvanePathFixture PathFixture;
	bool bPathFixture = false;
	FCorvanePathFixtureSpline PathFixtureSpline;
	bool bPathFixtureSpline = false;
	FCorvaneLibraryFixture LibraryFixture;

public:
	// A component's own relative scale and rotation from before the parameters table first
	// replaced them, so that turning the table's switch off can give them back.
	TMap<TObjectPtr<USceneComponent>, FVector> InitialRelativeScales;
	TMap<TObjectPtr<USceneComponent>, FRotator> InitialRelativeRotations;

protected:
	FTransform SpawnedTransform;
	FTransform AppliedRootTransform;
};
