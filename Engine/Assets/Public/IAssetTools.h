#pragma once

#include "CoreMinimal.h"

class UClass;
class UFactory;
class UObject;

class IAssetTools
{
public:
	static IAssetTools& Get();

	virtual ~IAssetTools() = default;

	// Creates a new asset named AssetName in the folder PackagePath ("/Game/Data") with the factory;
	// the asset's package is marked dirty and the registry told, but nothing is saved. A name or
	// path the engine would reject is refused with a message. An asset already at the target is
	// never replaced silently: one of the same class is replaced only when the user answers Yes
	// (the old one is deleted first); one of another class, or a file that is not a readable
	// asset, is refused with a message. Null when nothing was created.
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext = NAME_None) = 0;
};
