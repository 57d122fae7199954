/*
 * Registers UDataAsset with the reflection system; it declares no reflected properties.
 */
#include "Engine/DataAsset.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UDataAsset)
{
}
