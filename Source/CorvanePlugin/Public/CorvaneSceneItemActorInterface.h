#pragma once

#include "UObject/Interface.h"
#include "UObject/Reflection.h"

class USceneComponent;
class USplineComponent;

class UCorvaneSceneItemActorInterface : public UInterface
{
	DECLARE_CLASS(UCorvaneSceneItemActorInterface, UInterface)
};

// Implemented by actor classes that lay out their own spline duplicates, opt out of the
// parameters table or want raw DMX data. A C++ class derives from this and overrides the
// _Implementation functions; a content class gives its answers in its data file. Callers use the
// Execute_ wrappers on an object whose class implements UCorvaneSceneItemActorInterface; an event
// the class does not answer gives the zero result.
class ICorvaneSceneItemActorInterface
{
public:
	virtual ~ICorvaneSceneItemActorInterface() = default;

	static TArray<USceneComponent*> Execute_GetCorvaneComponentsToDuplicate(UObject* Object);
	static bool Execute_NeedCorvaneComponentsToDuplicate(UObject* Object);
	static bool Execute_NeedCorvaneDMXData(UObject* Object);
	static bool Execute_NeedSetByTable(UObject* Object);
	static void Execute_OnCorvaneComponentsDuplicateBegin(UObject* Object);
	static void Execute_OnCorvaneComponentsDuplicated(UObject* Object, const TArray<USceneComponent*>& InComponents, const FTransform& InRelativeTransform, int32 InDuplicateIndex,
		const USplineComponent* SplineComponent, bool bLastDuplicate, bool bFirstDuplicate, float SplineTime);
	static void Execute_OnCorvaneComponentsDuplicateEnd(UObject* Object);
	static void Execute_OnCorvaneDMXData(UObject* Object, int32 InFixtureIndex, int32 InChannelsNum, const TArray<uint8>& InData);

protected:
	virtual TArray<USceneComponent*> GetCorvaneComponentsToDuplicate_Implementation() { return {}; }
	virtual bool NeedCorvaneComponentsToDuplicate_Implementation() { return false; }
	virtual bool NeedCorvaneDMXData_Implementation() { return false; }
	virtual bool NeedSetByTable_Implementation() { return false; }
	virtual void OnCorvaneComponentsDuplicateBegin_Implementation() {}
	virtual void OnCorvaneComponentsDuplicated_Implementation(const TArray<USceneComponent*>& InComponents, const FTransform& InRelativeTransform, int32 InDuplicateIndex,
		const USplineComponent* SplineComponent, bool bLastDuplicate, bool bFirstDuplicate, float SplineTime)
	{
	}
	virtual void OnCorvaneComponentsDuplicateEnd_Implementation() {}
	virtual void OnCorvaneDMXData_Implementation(int32 InFixtureIndex, int32 InChannelsNum, const TArray<uint8>& InData) {}
};
