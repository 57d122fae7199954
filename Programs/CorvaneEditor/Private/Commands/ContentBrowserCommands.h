#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "UObject/Object.h"


// The context-menu entries the content browser offers for the asset.
FMenuBuilder GetAssetContextMenu(UObject* Asset);
