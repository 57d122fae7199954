#include "CorvaneEditorHelper.h"

#include "EditorAssetLibrary.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

namespace
{
// Names the asset to the asset library by each path it may be known under, the most direct first,
// until one attempt succeeds: its outer's name (for an asset, its package), the package of the
// file it was loaded from, and last its full name.
template <typename TAttempt>
bool TryEachAssetPath(const UObject* Object, TAttempt Attempt)
{
	if (!IsValid(Object))
	{
		return false;
	}
	const UObject* Outer = Object->GetOuter();
	if (IsValid(Outer) && Attempt(Outer->GetName()))
	{
		return true;
	}
	const UPackage* Package = Object->GetPackage();
	FString LoadedPackageName;
	if (IsValid(Package) && FPackageName::TryConvertFilenameToLongPackageName(Package->GetLoadedPath(), LoadedPackageName) && Attempt(LoadedPackageName))
	{
		return true;
	}
	return Attempt(Object->GetFullName());
}
} // namespace

bool FCorvaneEditorHelper::SaveAsset(const UObject* Object)
{
	return TryEachAssetPath(Object, [](const FString& AssetPath) { return UEditorAssetLibrary::SaveAsset(AssetPath, true); });
}

bool FCorvaneEditorHelper::DeleteAsset(const UObject* Object)
{
	return TryEachAssetPath(Object, [](const FString& AssetPath) { return UEditorAssetLibrary::DeleteAsset(AssetPath); });
}
