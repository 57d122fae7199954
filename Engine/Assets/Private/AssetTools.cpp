#include "AssetToolsModule.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "EditorAssetLibrary.h"
#include "Factories/Factory.h"
#include "Misc/MessageDialog.h"
#include "Misc/PackageName.h"
#include "UObject/PackageFile.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace
{
// Shown to the user and kept in the log.
void Refuse(const FString& Message)
{
	UE_LOG(LogAssetTools, Error, "%s", *Message);
	FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(Message));
}

class FAssetToolsImpl final : public IAssetTools
{
public:
	UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext) override
	{
		UClass* ClassToUse = AssetClass ? AssetClass : (Factory ? Factory->GetSupportedClass() : nullptr);
		const FString Folder = PackagePath.EndsWith("/") ? PackagePath.LeftChop(1) : PackagePath;
		const FString CannotCreate = FString::Printf("Cannot create the asset '%s' in '%s': ", *AssetName, *Folder);
		if (!Factory || !ClassToUse)
		{
			Refuse(CannotCreate + "no factory or class was given.");
			return nullptr;
		}
		const FString PackageName = Folder + "/" + AssetName;
		FText Reason;
		if (!FName(AssetName).IsValidXName(INVALID_OBJECTNAME_CHARACTERS, &Reason) || !FPackageName::IsValidPath(Folder, &Reason)
			|| !FPackageName::IsValidLongPackageName(PackageName, &Reason))
		{
			Refuse(CannotCreate + Reason.ToString());
			return nullptr;
		}
		if (!ClearTarget(AssetName, PackageName, ClassToUse, CannotCreate))
		{
			return nullptr;
		}

		UPackage* Package = CreatePackage(*PackageName);
		UObject* NewAsset = Factory->FactoryCreateNew(ClassToUse, Package, FName(AssetName), RF_Public | RF_Standalone | RF_Transactional, nullptr, nullptr);
		if (!NewAsset)
		{
			TArray<UObject*> Inners;
			GetObjectsWithOuter(Package, Inners, false);
			if (Inners.IsEmpty())
			{
				Package->MarkAsGarbage();
			}
			UE_LOG(LogAssetTools, Error, "%s%s made no asset.", *CannotCreate, *Factory->GetClass()->GetName());
			return nullptr;
		}
		FAssetRegistryModule::AssetCreated(NewAsset);
		NewAsset->MarkPackageDirty();
		return NewAsset;
	}

private:
	// Makes room for the new asset, or says why there is none. An asset of the same class is
	// replaced only when the user agrees.
	static bool ClearTarget(const FString& AssetName, const FString& PackageName, const UClass* AssetClass, const FString& CannotCreate)
	{
		const FAssetData Existing = IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(PackageName + "." + AssetName));
		if (Existing.IsValid())
		{
			if (Existing.AssetClassPath != FTopLevelAssetPath(AssetClass))
			{
				Refuse(CannotCreate + FString::Printf("an asset of class %s already exists there.", *Existing.AssetClassPath.GetAssetName().ToString()));
				return false;
			}
			const FText Question = FText::FromString(FString::Printf(
				"An object [%s] of class [%s] already exists in file [%s].  Do you want to replace the existing object?  If you click 'Yes', the existing "
				"object will be deleted.  Otherwise, click 'No' and choose a unique name for your new object.",
				*AssetName, *AssetClass->GetName(), *PackageName));
			if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
			{
				UE_LOG(LogAssetTools, Log, "%sthe existing asset was kept.", *CannotCreate);
				return false;
			}
			UObject* OldAsset = Existing.GetAsset();
			if (!OldAsset || !UEditorAssetLibrary::DeleteLoadedAsset(OldAsset))
			{
				Refuse(CannotCreate + "the existing asset could not be deleted.");
				return false;
			}
			return true;
		}

		// Anything else at the target (a file that is not a readable asset, a package holding other
		// assets) is never overwritten.
		TArray<UObject*> InMemory;
		if (const UPackage* Package = FindPackage(*PackageName))
		{
			GetObjectsWithOuter(Package, InMemory, false);
		}
		FString Filename;
		FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename);
		if (!InMemory.IsEmpty() || FPaths::FileExists(Filename))
		{
			TArray<FPackageFileAsset> FileAssets;
			FString Damage;
			const bool bReadable = InMemory.IsEmpty() && FPackageFile::ReadAssetList(Filename, FileAssets, Damage);
			Refuse(CannotCreate
				+ (InMemory.IsEmpty() && !bReadable ? FString::Printf("the file '%s' already exists and is not a readable asset (%s).", *Filename, *Damage)
													: FString::Printf("the package %s already exists.", *PackageName)));
			return false;
		}
		return true;
	}
};
} // namespace

IAssetTools& IAssetTools::Get()
{
	static FAssetToolsImpl Instance;
	return Instance;
}

FAssetToolsModule& FAssetToolsModule::GetModule()
{
	static FAssetToolsModule Module;
	return Module;
}
