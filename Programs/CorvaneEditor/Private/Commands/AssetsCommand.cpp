#include "EditorCommand.h"

#include "AssetRegistry/IAssetRegistry.h"

namespace
{
// corvane-editor assets: object path and class of every asset of the project.
class FAssetsCommand : public FEditorCommand
{
public:
	FAssetsCommand() : FEditorCommand("assets", "List the project's assets: object path and class") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		TArray<FAssetData> Assets;
		IAssetRegistry::Get()->GetAllAssets(Assets);
		for (const FAssetData& Asset : Assets)
		{
			PrintLine(FString::Printf("%s\t%s", *Asset.GetObjectPathString(), *Asset.AssetClassPath.ToString()));
		}
		// Files that look like assets but that no path can reach: listed, so that they are not lost
		// from view, with what is wrong in place of a class.
		TArray<TPair<FString, FString>> Unaddressable;
		IAssetRegistry::Get()->GetUnaddressableFiles(Unaddressable);
		for (const TPair<FString, FString>& File : Unaddressable)
		{
			PrintLine(FString::Printf("%s\tcannot be addressed: %s", *File.Key, *File.Value));
		}
		return EHostExit::Success;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FAssetsCommand)
