#include "AssetToolsModule.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneEditorHelper.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "EditorAssetLibrary.h"
#include "Factories/DataTableFactory.h"

namespace
{
UCorvaneProjectMetaDataAsset* Meta()
{
	UCorvaneProjectMetaDataAsset* MetaDataAsset = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	return IsValid(MetaDataAsset) ? MetaDataAsset : nullptr;
}

// The table at its fixed path in the data folder, loaded, or created by the asset tools.
UDataTable* FindOrCreateTable(const FString& AssetName, UScriptStruct* RowStruct, bool bSave)
{
	const FString DataFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();
	const FString AssetPath = DataFolder + TEXT("/") + AssetName;
	UObject* Asset = UEditorAssetLibrary::DoesAssetExist(AssetPath) ? UEditorAssetLibrary::LoadAsset(AssetPath) : nullptr;
	if (!Asset)
	{
		UDataTableFactory* Factory = NewObject<UDataTableFactory>(GetTransientPackage());
		Factory->Struct = RowStruct;
		Asset = FAssetToolsModule::GetModule().Get().CreateAsset(AssetName, DataFolder, UDataTable::StaticClass(), Factory, NAME_None);
		Factory->MarkAsGarbage();
		if (Asset && bSave)
		{
			FCorvaneEditorHelper::SaveAsset(Asset);
		}
	}
	return Cast<UDataTable>(Asset);
}

const TCHAR* FindGuidContext = TEXT("ACorvaneProjectActor::FindFixtureGuidByFixtureName");
} // namespace

UDataTable* ACorvaneProjectActor::AcquireFixturesLibraryDataTable(bool)
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = Meta();
	return MetaDataAsset ? MetaDataAsset->GetFixturesLibraryDataTable() : nullptr;
}

UDataTable* ACorvaneProjectActor::AcquireUserFixturesLibraryDataTable(bool)
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = Meta();
	return MetaDataAsset ? MetaDataAsset->GetUserFixturesLibraryDataTable() : nullptr;
}

UDataTable* ACorvaneProjectActor::AcquireFixturesLibrarySceneItemDataTable(bool bSave)
{
	UCorvaneProjectMetaDataAsset* MetaDataAsset = Meta();
	if (!MetaDataAsset)
	{
		return nullptr;
	}
	if (UDataTable* Table = MetaDataAsset->GetFixturesLibrarySceneItemDataTable(); IsValid(Table))
	{
		return Table;
	}
	UDataTable* Table = FindOrCreateTable(UCorvanePluginSettings::Get()->FixturesLibrarySceneItemDataTable_AssetName, FCorvaneFixturesLibrarySceneItemDataTableRow::StaticStruct(), bSave);
	MetaDataAsset->SetFixturesLibrarySceneItemDataTable(Table);
	return Table;
}

UDataTable* ACorvaneProjectActor::AcquireSceneItemActorParamsDataTable(ACorvaneProjectActor* ProjectActor, bool bSave)
{
	UCorvaneProjectMetaDataAsset* MetaDataAsset = Meta();
	if (!MetaDataAsset)
	{
		return nullptr;
	}
	UDataTable* Table = MetaDataAsset->GetSceneItemActorParamsDataTable();
	if (!IsValid(Table))
	{
		Table = FindOrCreateTable(UCorvanePluginSettings::Get()->SceneItemActorParamsDataTable_AssetName, FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), bSave);
		MetaDataAsset->SetSceneItemActorParamsDataTable(Table);
	}
	if (IsValid(ProjectActor))
	{
		ProjectActor->BindSceneItemActorParamsDataTableChanged(Table);
	}
	return Table;
}

FCorvaneFixturesLibraryDataTableRow* ACorvaneProjectActor::FindFixturesLibraryDataTableRow(const FName& RowName, bool, bool)
{
	for (const UDataTable* Table : {AcquireFixturesLibraryDataTable(), AcquireUserFixturesLibraryDataTable()})
	{
		if (IsValid(Table))
		{
			if (FCorvaneFixturesLibraryDataTableRow* Row = Table->FindRow<FCorvaneFixturesLibraryDataTableRow>(RowName, FString(), false))
			{
				return Row;
			}
		}
	}
	return nullptr;
}

FCorvaneFixturesLibrarySceneItemDataTableRow* ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(const FGuid& Guid, bool bAddIfMissing, bool bSave)
{
	return GetFixturesLibrarySceneItemDataTableRow(UCorvanePluginSettings::GetFixtureGuidAsName(Guid), bAddIfMissing, bSave);
}

FCorvaneFixturesLibrarySceneItemDataTableRow* ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(const FName& RowName, bool bAddIfMissing, bool bSave)
{
	UDataTable* Table = AcquireFixturesLibrarySceneItemDataTable(bSave);
	if (!Table)
	{
		return nullptr;
	}
	if (FCorvaneFixturesLibrarySceneItemDataTableRow* Row = Table->FindRow<FCorvaneFixturesLibrarySceneItemDataTableRow>(RowName, FString(), false); Row || !bAddIfMissing)
	{
		return Row;
	}
	Table->AddRow(RowName, FCorvaneFixturesLibrarySceneItemDataTableRow());
	Table->Modify();
	FCorvaneFixturesLibrarySceneItemDataTableRow* Row = Table->FindRow<FCorvaneFixturesLibrarySceneItemDataTableRow>(RowName, FString(), false);
	if (bSave)
	{
		FCorvaneEditorHelper::SaveAsset(Table);
	}
	return Row;
}

UClass* ACorvaneProjectActor::GetSceneItemActorClassByGuid(const FGuid& Guid, bool bAddIfMissing, bool bSave) const
{
	if (!AcquireFixturesLibrarySceneItemDataTable(true))
	{
		return nullptr;
	}
	const FCorvaneFixturesLibrarySceneItemDataTableRow* Row = GetFixturesLibrarySceneItemDataTableRow(UCorvanePluginSettings::GetFixtureGuidAsName(Guid), bAddIfMissing, bSave);
	if (!Row)
	{
		return nullptr;
	}
	UClass* Class = Row->SceneItemActorClass.Get();
	if (!Class && !Row->SceneItemActorClass.IsNull())
	{
		Class = Row->SceneItemActorClass.LoadSynchronous();
	}
	return Class && Class->IsChildOf(AActor::StaticClass()) ? Class : nullptr;
}

FCorvaneSceneItemActorParamsDataTableRow* ACorvaneProjectActor::GetSceneItemActorParamsDataTableRow(ACorvaneProjectActor* ProjectActor, const FName& RowName)
{
	const UDataTable* Table = AcquireSceneItemActorParamsDataTable(ProjectActor, true);
	return IsValid(Table) ? Table->FindRow<FCorvaneSceneItemActorParamsDataTableRow>(RowName, FString(), false) : nullptr;
}

FGuid ACorvaneProjectActor::FindFixtureGuidByFixtureName(const UDataTable* DataTable, const FString& FixtureName, bool, bool)
{
	FGuid Guid;
	if (IsValid(DataTable))
	{
		// The last matching row wins.
		DataTable->ForeachRow<FCorvaneFixturesLibraryDataTableRow>(FindGuidContext, [&](const FName&, const FCorvaneFixturesLibraryDataTableRow& Row) {
			if (Row.LibraryFixture.Name.Equals(FixtureName, ESearchCase::IgnoreCase))
			{
				Guid = Row.LibraryFixture.Guid;
			}
		});
	}
	return Guid;
}

FGuid ACorvaneProjectActor::FindFixtureGuidByFixtureName(const FString& FixtureName, bool, bool)
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = Meta();
	if (!MetaDataAsset)
	{
		return FGuid();
	}
	FGuid Guid = FindFixtureGuidByFixtureName(MetaDataAsset->GetFixturesLibraryDataTable(), FixtureName);
	if (!Guid.IsValid())
	{
		Guid = FindFixtureGuidByFixtureName(MetaDataAsset->GetUserFixturesLibraryDataTable(), FixtureName);
	}
	if (!Guid.IsValid())
	{
		if (const UCorvaneProjectDataAsset* Project = MetaDataAsset->GetProjectDataAsset(); IsValid(Project))
		{
			for (const FCorvaneLibraryFixture& Fixture : Project->Project.FixturesLibrary.Fixtures)
			{
				if (Fixture.Name.Equals(FixtureName, ESearchCase::IgnoreCase))
				{
					return Fixture.Guid;
				}
			}
		}
	}
	return Guid;
}

void ACorvaneProjectActor::FillFixturesLibrarySceneItemDataTable(bool bSave)
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = Meta();
	if (!MetaDataAsset)
	{
		return;
	}
	TArray<FName> Names;
	TSet<FName> Seen;
	for (const UDataTable* Library : {MetaDataAsset->GetFixturesLibraryDataTable(), MetaDataAsset->GetUserFixturesLibraryDataTable()})
	{
		if (IsValid(Library))
		{
			for (const FName& Name : Library->GetRowNames())
			{
				if (!Seen.Contains(Name))
				{
					Seen.Add(Name);
					Names.Add(Name);
				}
			}
		}
	}
	UDataTable* Table = AcquireFixturesLibrarySceneItemDataTable(bSave);
	if (!Table)
	{
		return;
	}
	for (const FName& Name : Names)
	{
		FCorvaneFixturesLibrarySceneItemDataTableRow* Row = GetFixturesLibrarySceneItemDataTableRow(Name, true, bSave);
		const FCorvaneFixturesLibraryDataTableRow* LibraryRow = FindFixturesLibraryDataTableRow(Name);
		if (Row && LibraryRow)
		{
			Row->SetFixtureName(LibraryRow->LibraryFixture.Name);
		}
	}
	if (const UCorvaneProjectDataAsset* Project = MetaDataAsset->GetProjectDataAsset(); IsValid(Project))
	{
		for (const FCorvaneLibraryFixture& Fixture : Project->Project.FixturesLibrary.Fixtures)
		{
			if (FCorvaneFixturesLibrarySceneItemDataTableRow* Row = GetFixturesLibrarySceneItemDataTableRow(Fixture.Guid, true, bSave))
			{
				Row->SetFixtureName(Fixture.Name);
			}
		}
	}
	Table->Modify();
	FCorvaneEditorHelper::SaveAsset(Table);
}
