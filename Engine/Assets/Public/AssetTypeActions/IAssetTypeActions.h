#pragma once

#include "CoreMinimal.h"

class FMenuBuilder;
class IToolkitHost;
class UClass;
class UObject;

namespace EAssetTypeCategories
{
// Where the content browser files an asset type; a type may sit in several.
enum Type : uint32
{
	None = 0,
	Basic = 1 << 0,
	Animation = 1 << 1,
	Materials = 1 << 2,
	Sounds = 1 << 3,
	Physics = 1 << 4,
	UI = 1 << 5,
	Misc = 1 << 6,
	Gameplay = 1 << 7,
	Blueprint = 1 << 8,
	Media = 1 << 9,
	Textures = 1 << 10,
};
} // namespace EAssetTypeCategories

// What the content browser knows about one class of asset: its name and colour, where it is
// filed, the entries of its context menu and how it opens.
class IAssetTypeActions
{
public:
	virtual ~IAssetTypeActions() = default;

	virtual FText GetName() const = 0;
	virtual UClass* GetSupportedClass() const = 0;
	virtual FColor GetTypeColor() const = 0;
	virtual uint32 GetCategories() = 0;
	// Whether GetActions adds anything for this selection.
	virtual bool HasActions(const TArray<UObject*>& InObjects) const = 0;
	// Adds the context-menu entries for the selected assets.
	virtual void GetActions(const TArray<UObject*>& InObjects, FMenuBuilder& MenuBuilder) = 0;
	virtual void OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor = TSharedPtr<IToolkitHost>()) = 0;
};
