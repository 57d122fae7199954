#pragma once

#include "UObject/Object.h"

// Base of assets that only hold data.
class UDataAsset : public UObject
{
	DECLARE_CLASS(UDataAsset, UObject)
};
