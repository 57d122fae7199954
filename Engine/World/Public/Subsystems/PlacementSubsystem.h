#pragma once

#include "AssetRegistry/AssetData.h"
#include "Elements/TypedElementHandle.h"
#include "Math/Transform.h"
#include "Subsystems/EngineSubsystem.h"

class ULevel;

struct FAssetPlacementInfo
{
	FAssetData AssetToPlace;
	FTransform FinalizedTransform;
	TWeakObjectPtr<ULevel> PreferredLevel;
	FName NameOverride;
};

struct FPlacementOptions
{
	bool bPreferBatchPlacement = false;
	bool bPreferInstancedPlacement = false;
};

// Places assets into a level as the content browser's drag and drop does: a static mesh becomes a
// static mesh actor, a skeletal mesh a skeletal mesh actor.
class UPlacementSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UPlacementSubsystem, UEngineSubsystem)

	// One handle per placed actor, in the order of the infos; assets that cannot be placed (not
	// loadable, or of a kind without an actor) place nothing.
	TArray<FTypedElementHandle> PlaceAssets(TArrayView<const FAssetPlacementInfo> InPlacementInfos, const FPlacementOptions& InPlacementOptions);
};
