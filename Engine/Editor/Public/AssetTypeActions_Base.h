#pragma once

#include "AssetTypeActions/IAssetTypeActions.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

// Asset type actions without menu entries that open the generic asset editor; subclasses give the
// name, class, colour and categories and add what they need.
class FAssetTypeActions_Base : public IAssetTypeActions
{
public:
	bool HasActions(const TArray<UObject*>& InObjects) const override { return false; }
	void GetActions(const TArray<UObject*>& InObjects, FMenuBuilder& MenuBuilder) override {}
	// A standalone editor, or one docked in the level editor when a host is given.
	void OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor = TSharedPtr<IToolkitHost>()) override;

	// The selected objects of class T, held weakly.
	template <typename T>
	static TArray<TWeakObjectPtr<T>> GetTypedWeakObjectPtrs(const TArray<UObject*>& InObjects)
	{
		TArray<TWeakObjectPtr<T>> TypedObjects;
		for (UObject* Object : InObjects)
		{
			if (T* Typed = Cast<T>(Object))
			{
				TypedObjects.Add(Typed);
			}
		}
		return TypedObjects;
	}
};
