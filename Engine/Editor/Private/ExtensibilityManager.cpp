/*
 * Merges the fixed extenders with those made by every bound delegate for the given command list
 * and objects into one new extender; the fixed ones come first, and null results are skipped by
 * FExtender::Combine.
 */
#include "Toolkits/AssetEditorToolkit.h"

TSharedPtr<FExtender> FExtensibilityManager::GetAllExtenders(const TSharedRef<FUICommandList>& CommandList, const TArray<UObject*>& ContextSensitiveObjects) const
{
	TArray<TSharedPtr<FExtender>> All = Extenders;
	for (const FAssetEditorExtender& Delegate : ExtenderDelegates)
	{
		if (Delegate.IsBound())
		{
			All.Add(Delegate.Execute(CommandList, ContextSensitiveObjects));
		}
	}
	return FExtender::Combine(All);
}
