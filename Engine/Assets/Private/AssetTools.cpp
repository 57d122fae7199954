#include "AssetToolsModule.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTypeActions/IAssetTypeActions.h"
#include "AutomatedAssetImportData.h"
#include "EditorAssetLibrary.h"
#include "Factories/Factory.h"
#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialog.h"
#include "Misc/PackageName.h"
#include "Misc/ScopedSlowTask.h"
#include "Modules/ModuleManager.h"
#include "ObjectTools.h"
#include "UObject/PackageFile.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace
{
// Shown to the user and kept in the log.
void Refuse(const FString& Message)
{
	UE_LOG(LogAssetTools, Error, "%s", *Message);
	FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(Message));
}

// What an import does about an asset already at its target.
enum class EExistingAsset
{
	Ask,
	Replace,
	Keep,
};

// The default objects of the import factories of every class linked into the process, the highest
// import priority first and, between equals, in class path order, so the choice does not vary.
TArray<UFactory*> GetImportFactories()
{
	TArray<UClass*> FactoryClasses;
	GetDerivedClasses(UFactory::StaticClass(), FactoryClasses);
	TArray<UFactory*> Factories;
	for (UClass* Class : FactoryClasses)
	{
		UFactory* Factory = Class->HasAnyClassFlags(CLASS_Abstract) || !Class->GetClassConstructor() ? nullptr : Class->GetDefaultObject<UFactory>();
		if (Factory && Factory->bEditorImport)
		{
			Factories.Add(Factory);
		}
	}
	std::stable_sort(Factories.begin(), Factories.end(), [](const UFactory* A, const UFactory* B) { return A->ImportPriority > B->ImportPriority; });
	return Factories;
}

UFactory* FindImportFactory(const FString& Filename)
{
	for (UFactory* Factory : GetImportFactories())
	{
		if (Factory->FactoryCanImport(Filename))
		{
			// The default object is a template; each import gets a factory of its own.
			return NewObject<UFactory>(GetTransientPackage(), Factory->GetClass());
		}
	}
	return nullptr;
}

// The file's name without its folder. Files come with paths of this system, where only '/'
// separates folders: a '\' belongs to the name, though FPaths would split at it.
FString GetFileName(const FString& File)
{
	const SIZE_T Slash = File.View().find_last_of('/');
	return Slash == FStringView::npos ? File : File.Mid(static_cast<int32>(Slash) + 1);
}

FString JoinReasons(const FFeedbackContext& Feedback)
{
	FString Reasons;
	for (const FString& Error : Feedback.GetErrors())
	{
		Reasons += (Reasons.IsEmpty() ? "" : "; ") + Error;
	}
	return Reasons;
}

IAssetToolsEditorServices* GEditorServices = nullptr;

// The formats' extensions with their descriptions, each extension once, as the factory that would
// import it describes it.
TArray<TPair<FString, FString>> GetImportFormats()
{
	TArray<TPair<FString, FString>> Formats;
	TSet<FString> Seen;
	for (const UFactory* Factory : GetImportFactories())
	{
		for (const FString& Format : Factory->Formats)
		{
			FString Extension;
			FString Description;
			if (!Format.Split(";", &Extension, &Description))
			{
				Extension = Format;
			}
			if (!Extension.IsEmpty() && !Seen.Contains(Extension.ToLower()))
			{
				Seen.Add(Extension.ToLower());
				Formats.Add({Extension, Description});
			}
		}
	}
	return Formats;
}

class FAssetToolsImpl final : public IAssetTools
{
public:
	TArray<UObject*> ImportAssets(const TArray<FString>& Files, const FString& DestinationPath, UFactory* ChosenFactory, bool bSyncToBrowser,
		TArray<TPair<FString, FString>>* FilesAndDestinations, bool bAllowAsyncImport, bool bSceneImport) const override
	{
		TArray<UObject*> Imported = ImportFiles(Files, DestinationPath, ChosenFactory, EExistingAsset::Ask);
		if (bSyncToBrowser && !Imported.IsEmpty() && GEditorServices)
		{
			GEditorServices->SyncBrowserToAssets(Imported);
		}
		return Imported;
	}

	TArray<UObject*> ImportAssetsWithDialog(const FString& DestinationPath) override
	{
		TArray<FString> Files;
		if (!GEditorServices || !GEditorServices->PickFilesToImport(GetImportFileTypes(), Files) || Files.IsEmpty())
		{
			return {};
		}
		return ImportAssets(Files, DestinationPath, nullptr, true, nullptr, false, false);
	}

	FString GetImportFileTypes() const override
	{
		FString AllPatterns;
		FString EachFormat;
		for (const TPair<FString, FString>& Format : GetImportFormats())
		{
			const FString Pattern = "*." + Format.Key;
			AllPatterns += (AllPatterns.IsEmpty() ? "" : ";") + Pattern;
			EachFormat += "|" + Format.Value + " (" + Pattern + ")|" + Pattern;
		}
		return "All Files (" + AllPatterns + ")|" + AllPatterns + EachFormat;
	}

	UObject* CreateAssetWithDialog(UClass* AssetClass, UFactory* Factory, FName CallingContext) override
	{
		UClass* ClassToUse = AssetClass ? AssetClass : (Factory ? Factory->GetSupportedClass() : nullptr);
		FString ObjectPath;
		if (!ClassToUse || !GEditorServices || !GEditorServices->PickNewAssetPath("/Game", "New" + ClassToUse->GetName(), ObjectPath))
		{
			return nullptr;
		}
		const FString PackageName = FPackageName::ObjectPathToPackageName(ObjectPath);
		FString AssetName;
		if (!ObjectPath.Split(".", nullptr, &AssetName))
		{
			AssetName = FPackageName::GetLongPackageAssetName(PackageName);
		}
		return CreateAsset(AssetName, FPackageName::GetLongPackagePath(PackageName), ClassToUse, Factory, CallingContext);
	}

	void OpenEditorForAssets(const TArray<UObject*>& Assets) override
	{
		if (GEditorServices)
		{
			GEditorServices->OpenEditorForAssets(Assets);
		}
	}

	TArray<UObject*> ImportAssetsAutomated(const UAutomatedAssetImportData* ImportData) const override
	{
		if (!IsValid(ImportData))
		{
			UE_LOG(LogAssetTools, Error, "Automated import: no import data was given.");
			return {};
		}
		return ImportFiles(ImportData->Filenames, ImportData->DestinationPath, ImportData->Factory.Get(),
			ImportData->bReplaceExisting ? EExistingAsset::Replace : EExistingAsset::Keep);
	}

	void RegisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& NewActions) override
	{
		if (NewActions && !AssetTypeActions.Contains(NewActions))
		{
			AssetTypeActions.Add(NewActions);
		}
	}

	void UnregisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& ActionsToRemove) override
	{
		AssetTypeActions.Remove(ActionsToRemove);
	}

	void GetAssetTypeActionsList(TArray<TWeakPtr<IAssetTypeActions>>& OutAssetTypeActionsList) const override
	{
		for (const TSharedRef<IAssetTypeActions>& Actions : AssetTypeActions)
		{
			OutAssetTypeActionsList.Add(Actions);
		}
	}

	TWeakPtr<IAssetTypeActions> GetAssetTypeActionsForClass(const UClass* Class) const override
	{
		// The nearest class up the hierarchy wins; among actions for one class, the last registered.
		for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
		{
			for (int32 Index = AssetTypeActions.Num() - 1; Index >= 0; --Index)
			{
				if (AssetTypeActions[Index]->GetSupportedClass() == Current)
				{
					return AssetTypeActions[Index];
				}
			}
			if (Current == UObject::StaticClass())
			{
				break;
			}
		}
		return {};
	}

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
	TArray<TSharedRef<IAssetTypeActions>> AssetTypeActions;

	TArray<UObject*> ImportFiles(const TArray<FString>& Files, const FString& DestinationPath, UFactory* ChosenFactory, EExistingAsset Existing) const
	{
		TArray<UObject*> Imported;
		FScopedSlowTask SlowTask(static_cast<float>(Files.Num()), FText::FromString("Importing"));
		SlowTask.MakeDialog();
		for (const FString& File : Files)
		{
			SlowTask.EnterProgressFrame(1.0f, FText::FromString(FString::Printf("Importing %s", *GetFileName(File))));
			FString Reason;
			TArray<UObject*> Additional;
			if (UObject* Asset = ImportFile(File, DestinationPath, ChosenFactory, Existing, Reason, Additional))
			{
				Imported.Add(Asset);
				Imported.Append(Additional);
			}
			else
			{
				UE_LOG(LogAssetTools, Error, "Failed to import '%s': %s", *File, *Reason);
			}
		}
		return Imported;
	}

	// One file into the folder, and the assets of their own the factory made besides it; null with
	// the reason when nothing was imported, in which case nothing the import made is left and an
	// asset it was to replace is as it was.
	static UObject* ImportFile(const FString& File, const FString& DestinationPath, UFactory* ChosenFactory, EExistingAsset Existing, FString& OutReason,
		TArray<UObject*>& OutAdditional)
	{
		if (!FPaths::FileExists(File))
		{
			const FString Problem = FFileHelper::GetLoadProblem(*File);
			OutReason = (Problem.IsEmpty() ? FString("the file does not exist") : Problem) + ".";
			return nullptr;
		}
		UFactory* Factory = ChosenFactory ? ChosenFactory : FindImportFactory(File);
		if (!Factory)
		{
			OutReason = FString::Printf("no importer reads '.%s' files.", *FPaths::GetExtension(File));
			return nullptr;
		}
		// A factory chosen here serves this one import.
		struct FFactoryRelease
		{
			UFactory* Owned;
			~FFactoryRelease()
			{
				if (Owned)
				{
					Owned->MarkAsGarbage();
				}
			}
		} FactoryRelease{ChosenFactory ? nullptr : Factory};
		const FString Folder = DestinationPath.EndsWith("/") ? DestinationPath.LeftChop(1) : DestinationPath;
		const FString AssetName = ObjectTools::SanitizeObjectName(FPaths::GetBaseFilename(GetFileName(File), false));
		const FString PackageName = Folder + "/" + AssetName;
		FText InvalidReason;
		if (!FName(AssetName).IsValidXName(INVALID_OBJECTNAME_CHARACTERS, &InvalidReason) || !FPackageName::IsValidPath(Folder, &InvalidReason)
			|| !FPackageName::IsValidLongPackageName(PackageName, &InvalidReason))
		{
			OutReason = FString::Printf("'%s' cannot be an asset: %s", *PackageName, *InvalidReason.ToString());
			return nullptr;
		}

		// An asset at the target is moved aside while the file is imported, so that a failed import
		// can put it back untouched.
		UObject* OldAsset = nullptr;
		if (!FindAssetToReplace(AssetName, PackageName, Existing, OldAsset, OutReason))
		{
			return nullptr;
		}
		UPackage* Package = CreatePackage(*PackageName);
		const bool bPackageWasDirty = Package->IsDirty();
		const FName OldName = OldAsset ? OldAsset->GetFName() : NAME_None;
		if (OldAsset)
		{
			OldAsset->Rename(*MakeUniqueObjectName(GetTransientPackage(), OldAsset->GetClass(), OldName).ToString(), GetTransientPackage());
		}
		TArray<UObject*> Before;
		GetObjectsWithOuter(Package, Before, false);

		FFeedbackContext Feedback;
		bool bCanceled = false;
		UObject* NewAsset = Factory->ImportObject(Factory->GetSupportedClass(), Package, FName(AssetName), RF_Public | RF_Standalone | RF_Transactional,
			File, nullptr, &Feedback, bCanceled);
		if (NewAsset && (NewAsset->GetOuter() != Package || NewAsset->GetFName() != FName(AssetName)))
		{
			Feedback.Logf(ELogVerbosity::Error, "the importer made its asset somewhere else (%s).", *NewAsset->GetPathName());
			NewAsset = nullptr;
		}
		if (NewAsset && OldAsset && NewAsset->GetClass() != OldAsset->GetClass())
		{
			Feedback.Logf(ELogVerbosity::Error, "an asset of class %s is there, and the file makes a %s.", *OldAsset->GetClass()->GetName(),
				*NewAsset->GetClass()->GetName());
			NewAsset = nullptr;
		}

		if (!NewAsset)
		{
			DiscardAdditional(Factory->AdditionalImportedObjects);
			// Whatever the import left in the package goes; the asset it was to replace comes back.
			TArray<UObject*> After;
			GetObjectsWithOuter(Package, After, false);
			for (UObject* Object : After)
			{
				if (!Before.Contains(Object))
				{
					Object->MarkAsGarbage();
				}
			}
			if (OldAsset)
			{
				OldAsset->Rename(*OldName.ToString(), Package);
			}
			Package->SetDirtyFlag(bPackageWasDirty);
			TArray<UObject*> Remaining;
			GetObjectsWithOuter(Package, Remaining, false);
			if (Remaining.IsEmpty())
			{
				Package->MarkAsGarbage();
			}
			OutReason = bCanceled ? FString("the import was canceled.") : JoinReasons(Feedback);
			if (OutReason.IsEmpty())
			{
				OutReason = FString::Printf("%s made no asset from it.", *Factory->GetClass()->GetName());
			}
			return nullptr;
		}

		if (OldAsset)
		{
			OldAsset->MarkAsGarbage();
		}
		for (const FString& Warning : Feedback.GetWarnings())
		{
			UE_LOG(LogAssetTools, Warning, "'%s': %s", *File, *Warning);
		}
		FAssetRegistryModule::AssetCreated(NewAsset);
		NewAsset->MarkPackageDirty();
		for (UObject* Additional : Factory->AdditionalImportedObjects)
		{
			if (IsValid(Additional))
			{
				FAssetRegistryModule::AssetCreated(Additional);
				Additional->MarkPackageDirty();
				OutAdditional.Add(Additional);
			}
		}
		return NewAsset;
	}

	// The assets a failed import made besides its own go, with their packages when nothing else
	// is in them.
	static void DiscardAdditional(const TArray<UObject*>& Additional)
	{
		for (UObject* Object : Additional)
		{
			if (!IsValid(Object))
			{
				continue;
			}
			UPackage* Package = Object->GetPackage();
			Object->MarkAsGarbage();
			TArray<UObject*> Remaining;
			GetObjectsWithOuter(Package, Remaining, false);
			if (Remaining.IsEmpty())
			{
				Package->MarkAsGarbage();
			}
		}
	}

	// Whether the import may go ahead; OutOldAsset is the asset it replaces, if any.
	static bool FindAssetToReplace(const FString& AssetName, const FString& PackageName, EExistingAsset Existing, UObject*& OutOldAsset, FString& OutReason)
	{
		OutOldAsset = nullptr;
		const FAssetData ExistingAsset = IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(PackageName + "." + AssetName));
		if (!ExistingAsset.IsValid())
		{
			// Anything else there (a file that is not a readable asset, a package holding other
			// assets) is never overwritten.
			FString Filename;
			FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename);
			TArray<UObject*> InMemory;
			if (const UPackage* Package = FindPackage(*PackageName))
			{
				GetObjectsWithOuter(Package, InMemory, false);
			}
			if (!InMemory.IsEmpty() || FPaths::FileExists(Filename))
			{
				OutReason = FString::Printf("something that is not the asset %s is already stored at %s; it is left alone.", *AssetName, *PackageName);
				return false;
			}
			return true;
		}
		if (Existing == EExistingAsset::Keep)
		{
			OutReason = FString::Printf("the asset %s already exists and is kept.", *PackageName);
			return false;
		}
		if (Existing == EExistingAsset::Ask)
		{
			const FText Question = FText::FromString(FString::Printf("The asset %s already exists. Do you want to replace it with the imported file?", *PackageName));
			if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
			{
				OutReason = FString::Printf("the asset %s already exists and was kept.", *PackageName);
				return false;
			}
		}
		OutOldAsset = ExistingAsset.GetAsset();
		if (!IsValid(OutOldAsset))
		{
			OutReason = FString::Printf("the asset %s already exists and cannot be loaded, so it is not replaced.", *PackageName);
			return false;
		}
		return true;
	}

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

IMPLEMENT_CLASS(UAutomatedAssetImportData)
{
	PROPERTY(Filenames);
	PROPERTY(DestinationPath);
	PROPERTY(Factory);
	PROPERTY(bReplaceExisting);
}

const FName FAssetToolsModule::ModuleName("AssetTools");

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools)

void FAssetToolsModule::StartupModule()
{
	AssetTools = MakeUnique<FAssetToolsImpl>();
}

void FAssetToolsModule::ShutdownModule()
{
	AssetTools.reset();
}

FAssetToolsModule& FAssetToolsModule::GetModule()
{
	return FModuleManager::LoadModuleChecked<FAssetToolsModule>(ModuleName);
}

void IAssetTools::SetEditorServices(IAssetToolsEditorServices* Services)
{
	GEditorServices = Services;
}

IAssetTools& IAssetTools::Get()
{
	return FAssetToolsModule::GetModule().Get();
}

FString ObjectTools::SanitizeObjectName(const FString& InObjectName)
{
	FString Sanitized = InObjectName;
	const FStringView Invalid[] = {INVALID_OBJECTNAME_CHARACTERS, INVALID_LONGPACKAGE_CHARACTERS};
	for (int32 Index = 0; Index < Sanitized.Len(); ++Index)
	{
		for (const FStringView Characters : Invalid)
		{
			if (Characters.find(Sanitized[Index]) != FStringView::npos)
			{
				Sanitized[Index] = '_';
			}
		}
	}
	return Sanitized;
}
