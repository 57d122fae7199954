#include "CorvaneCVUEDataAssetFactory.h"

#include "CorvaneCVUEDataAsset.h"
#include "CorvaneFactoryImport.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneCVUEDataAssetFactory)
{
}

UCorvaneCVUEDataAssetFactory::UCorvaneCVUEDataAssetFactory()
{
	Formats.Add("cvue;CVUE");
	SupportedClass = UCorvaneCVUEDataAsset::StaticClass();
	bCreateNew = false;
	bEditorImport = true;
	bText = true;
}

UObject* UCorvaneCVUEDataAssetFactory::FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
	const TCHAR* Type, const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn)
{
	return CorvaneFactoryImport::Run(this, InClass, InParent, InName, Type, [&](const FFilePath& FilePath) -> UObject* {
		// An unreadable file still makes an asset with what the parser got.
		FCorvaneCVUEData Data;
		Data.ParseByFilePath(FilePath);
		UCorvaneCVUEDataAsset* Asset = Cast<UCorvaneCVUEDataAsset>(MakeNewObject(UCorvaneCVUEDataAsset::StaticClass(), InParent, InName, Flags));
		if (Asset)
		{
			Asset->Data = std::move(Data);
			Asset->FilePath = FilePath;
		}
		return Asset;
	});
}

bool UCorvaneCVUEDataAssetFactory::CanReimport(UObject* Obj, TArray<FString>& OutFilenames)
{
	const UCorvaneCVUEDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneCVUEDataAsset>(Obj);
	if (!Asset)
	{
		return false;
	}
	CorvaneFactoryImport::ReportSourceFile(Asset->FilePath, OutFilenames);
	return true;
}

void UCorvaneCVUEDataAssetFactory::SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths)
{
	if (UCorvaneCVUEDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneCVUEDataAsset>(Obj))
	{
		CorvaneFactoryImport::StoreFirstPath(Asset->FilePath, NewReimportPaths);
	}
}

EReimportResult::Type UCorvaneCVUEDataAssetFactory::Reimport(UObject* Obj)
{
	UCorvaneCVUEDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneCVUEDataAsset>(Obj);
	if (!Asset)
	{
		return EReimportResult::Failed;
	}
	// The parser reads on top of what it is given, as a reimport into the asset does; a file it
	// cannot read leaves it half-filled, so it works on a copy that replaces the data only on success.
	FCorvaneCVUEData Data = Asset->Data;
	if (!Data.ParseByFilePath(Asset->FilePath))
	{
		return EReimportResult::Failed;
	}
	Asset->Data = std::move(Data);
	return EReimportResult::Succeeded;
}
