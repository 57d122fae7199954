#include "Factories/Factory.h"

#include "Factories/DataAssetFactory.h"
#include "Factories/DataTableFactory.h"
#include "UObject/Reflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogFactory, Log, All);

IMPLEMENT_CLASS(UFactory)
{
	PROPERTY(SupportedClass);
	PROPERTY(Formats);
	PROPERTY(bCreateNew);
	PROPERTY(bEditorImport);
}

IMPLEMENT_CLASS(UDataAssetFactory)
{
	PROPERTY(DataAssetClass).Flags(CPF_Edit).Category("DataAsset");
}

IMPLEMENT_CLASS(UDataTableFactory)
{
	PROPERTY(Struct).Flags(CPF_BlueprintVisible).Category("Data Table Factory");
}

UObject* UFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return nullptr;
}

UObject* UFactory::FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
	FFeedbackContext* Warn, bool& bOutOperationCanceled)
{
	bOutOperationCanceled = false;
	UE_LOG(LogFactory, Error, "%s does not import files; '%s' was not imported.", *GetClass()->GetName(), *Filename);
	return nullptr;
}

bool UFactory::FactoryCanImport(const FString& Filename)
{
	const FString Extension = FPaths::GetExtension(Filename);
	return !Extension.IsEmpty() && Formats.ContainsByPredicate([&Extension](const FString& Format) {
		FString FormatExtension;
		return Format.Split(";", &FormatExtension, nullptr) && FormatExtension.Equals(Extension, ESearchCase::IgnoreCase);
	});
}

UObject* UFactory::MakeNewObject(UClass* Class, UObject* InParent, FName InName, EObjectFlags Flags) const
{
	if (!Class || !Class->GetClassConstructor())
	{
		UE_LOG(LogFactory, Error, "%s: %s cannot be instantiated.", *GetClass()->GetName(), Class ? *Class->GetName() : "no class");
		return nullptr;
	}
	if (StaticFindObject(nullptr, InParent, InName.View()))
	{
		UE_LOG(LogFactory, Error, "%s: an object named %s already exists in %s.", *GetClass()->GetName(), *InName.ToString(), *InParent->GetPathName());
		return nullptr;
	}
	return StaticConstructObject(Class, InParent, InName, Flags);
}

UDataAssetFactory::UDataAssetFactory()
{
	SupportedClass = UDataAsset::StaticClass();
	bCreateNew = true;
}

UObject* UDataAssetFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	UClass* Class = DataAssetClass ? DataAssetClass.Get() : InClass;
	if (!Class || !Class->IsChildOf(UDataAsset::StaticClass()))
	{
		UE_LOG(LogFactory, Error, "UDataAssetFactory: %s is not a data asset class.", Class ? *Class->GetName() : "no class");
		return nullptr;
	}
	return MakeNewObject(Class, InParent, InName, Flags | (DataAssetClass ? RF_Transactional : RF_NoFlags));
}

UDataTableFactory::UDataTableFactory()
{
	SupportedClass = UDataTable::StaticClass();
	bCreateNew = true;
}

UObject* UDataTableFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	if (!Struct || !Struct->IsChildOf(FTableRowBase::StaticStruct()))
	{
		UE_LOG(LogFactory, Error, "UDataTableFactory: the row structure %s is not set or does not derive from FTableRowBase.", Struct ? *Struct->GetStructCPPName() : "");
		return nullptr;
	}
	UDataTable* Table = Cast<UDataTable>(MakeNewObject(UDataTable::StaticClass(), InParent, InName, Flags));
	if (Table)
	{
		Table->RowStruct = Struct;
	}
	return Table;
}
