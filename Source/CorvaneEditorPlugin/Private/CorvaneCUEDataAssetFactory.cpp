#include "CorvaneCUEDataAssetFactory.h"

#include "CorvaneCUEDataAsset.h"
#include "CorvaneEditorHelper.h"
#include "CorvaneFactoryImport.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Engine/DataTable.h"
#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneCUEDataAssetFactory)
{
}

DEFINE_LOG_CATEGORY_STATIC(LogCorvaneCUEFactory, Log, All);

namespace
{
// Why the file did not become a recording. A file the decoder cannot even load is named for what
// keeps it from loading; past that, a wrong key and a damaged file look the same to the decoder.
// The key stays out of every message.
FString DecodeFailure(const FFilePath& File)
{
	const FString LoadProblem = FFileHelper::GetLoadProblem(*File.FilePath);
	if (!LoadProblem.IsEmpty())
	{
		return "the CUE file cannot be read: " + LoadProblem;
	}
	return FString("the CUE file could not be decoded (wrong key or not a CUE file)")
		+ (UCorvaneCUEDataAsset::HasUsableKey() ? "" : "; no usable CUE key is configured (CUEDataKeyBase64 in Config/EditorConfig.ini: 32 bytes, not all zero)");
}
} // namespace

UCorvaneCUEDataAssetFactory::UCorvaneCUEDataAssetFactory()
{
	Formats.Add("cue;CorvaneCUE");
	SupportedClass = UDataTable::StaticClass();
	bCreateNew = false;
	bEditorImport = true;
	bText = true;
}

UObject* UCorvaneCUEDataAssetFactory::FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
	const TCHAR* Type, const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn)
{
	return CorvaneFactoryImport::Run(this, InClass, InParent, InName, Type, [&](const FFilePath& FilePath) -> UObject* {
		UCorvaneCUEDataAsset* Asset = Cast<UCorvaneCUEDataAsset>(MakeNewObject(UCorvaneCUEDataAsset::StaticClass(), InParent, InName, Flags | RF_Transactional));
		if (!Asset)
		{
			return nullptr;
		}
		Asset->CUEPath = FilePath;
		if (!Asset->ImportByCUEPath())
		{
			// No half-made asset stays behind in the package.
			Asset->MarkAsGarbage();
			if (Warn)
			{
				Warn->Logf(ELogVerbosity::Error, "%s", *DecodeFailure(FilePath));
			}
			return nullptr;
		}
		return Asset;
	});
}

bool UCorvaneCUEDataAssetFactory::CanReimport(UObject* Obj, TArray<FString>& OutFilenames)
{
	const UCorvaneCUEDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneCUEDataAsset>(Obj);
	if (!Asset)
	{
		return false;
	}
	CorvaneFactoryImport::ReportSourceFile(Asset->CUEPath, OutFilenames);
	return true;
}

void UCorvaneCUEDataAssetFactory::SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths)
{
	if (UCorvaneCUEDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneCUEDataAsset>(Obj))
	{
		CorvaneFactoryImport::StoreFirstPath(Asset->CUEPath, NewReimportPaths);
	}
}

EReimportResult::Type UCorvaneCUEDataAssetFactory::Reimport(UObject* Obj)
{
	UCorvaneCUEDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneCUEDataAsset>(Obj);
	if (!Asset)
	{
		return EReimportResult::Failed;
	}
	// A decoder that got as far as the encrypted header has stored its frame count already; a failed
	// reimport leaves the asset as it was, so that value is put back.
	const int32 FramesNumBefore = Asset->FramesNum;
	if (!Asset->ImportByCUEPath())
	{
		Asset->FramesNum = FramesNumBefore;
		UE_LOG(LogCorvaneCUEFactory, Warning, "%s: %s.", *Asset->GetPathName(), *DecodeFailure(Asset->CUEPath));
		return EReimportResult::Failed;
	}
	UCorvaneProjectMetaDataAsset* MetaDataAsset = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	if (!IsValid(MetaDataAsset))
	{
		return EReimportResult::Succeeded;
	}
	const FSoftObjectPath AssetPath(Asset);
	TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>& CUEs = MetaDataAsset->GetCUEsRef();
	if (!CUEs.ContainsByPredicate([&AssetPath](const TSoftObjectPtr<UCorvaneCUEDataAsset>& Entry) { return Entry.ToSoftObjectPath() == AssetPath; }))
	{
		// Marked first, so that the save below finds something to save.
		MetaDataAsset->Modify();
		CUEs.Add(Asset);
	}
	FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	return EReimportResult::Succeeded;
}
