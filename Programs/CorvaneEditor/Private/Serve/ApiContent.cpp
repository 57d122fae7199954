#include "Serve/ApiRunners.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Commands/ContentBrowserCommands.h"
#include "ContentBrowserModule.h"
#include "Details/DetailsView.h"
#include "Details/PropertyEdit.h"
#include "EditorAssetLibrary.h"
#include "Engine/DataTable.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

#include <set>

namespace
{
// The project's content: the folders the save-asset dialog offers.
constexpr const char* ProjectContentRoot = "/Game";

UDataTable* FindTableOrExplain(const FString& Path, FString& OutError)
{
	UObject* Object = FindDetailsObject(Path, OutError);
	UDataTable* Table = Cast<UDataTable>(Object);
	if (Object && !Table)
	{
		OutError = FString::Printf("%s is not a data table", *Object->GetPathName());
	}
	return Table;
}

nlohmann::ordered_json DescribeColumns(const UScriptStruct& RowStruct)
{
	nlohmann::ordered_json Columns = nlohmann::ordered_json::array();
	for (const FProperty* Property : RowStruct.GetProperties())
	{
		Columns.push_back({{"name", Property->GetName().ToStdString()}, {"displayName", Property->GetDisplayName().ToStdString()},
			{"tooltip", Property->GetToolTip().ToStdString()}, {"readOnly", !Property->HasAnyPropertyFlags(CPF_Edit) || Property->HasAnyPropertyFlags(CPF_EditConst)}});
	}
	return Columns;
}

nlohmann::ordered_json DescribeRows(const UDataTable& Table)
{
	nlohmann::ordered_json Rows = nlohmann::ordered_json::array();
	for (const auto& Row : Table.GetRowMap())
	{
		FString Cells;
		FJsonWriter Json(Cells);
		Table.GetRowStruct()->WriteJsonObject(Json, Row.Value);
		Rows.push_back({{"name", Row.Key.ToString().ToStdString()}, {"cells", ParseWrittenJson(Cells)}});
	}
	return Rows;
}
} // namespace

FApiReply GetBrowser(const nlohmann::json& Arguments)
{
	FString Output;
	FJsonWriter Json(Output);
	FString Error;
	if (!WriteContentFolder(Json, StringArgument(Arguments, "folder"), Error))
	{
		return FApiReply::Error(404, Error.ToStdString());
	}
	nlohmann::ordered_json Reply = ParseWrittenJson(Output);
	// What the content browser shows selected: the assets it was synced to, else the folders.
	const FContentBrowserSyncState Sync = FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().GetSyncState();
	Reply["Selection"] = nlohmann::ordered_json::array();
	for (const FString& Path : Sync.Assets.IsEmpty() ? Sync.Folders : Sync.Assets)
	{
		Reply["Selection"].push_back(Path.ToStdString());
	}
	return OrderedJsonReply(Reply);
}

FApiReply RunBrowserAction(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		const FString Path = StringArgument(Arguments, "asset");
		UObject* Asset = UEditorAssetLibrary::LoadAsset(Path);
		if (!Asset)
		{
			OutError = FString::Printf("there is no asset '%s'", *Path);
			return false;
		}
		return RunAssetContextMenuEntry(Asset, StringArgument(Arguments, "label"), OutError);
	});
}

FApiReply GetContentFolders(const nlohmann::json&)
{
	std::set<std::string> Folders = {ProjectContentRoot};
	TArray<FAssetData> Assets;
	IAssetRegistry::GetChecked().GetAssetsByPath(FName(ProjectContentRoot), Assets, true);
	for (const FAssetData& Asset : Assets)
	{
		// A folder and every folder above it.
		for (FString Folder = Asset.PackagePath.ToString(); Folder.StartsWith(FString(ProjectContentRoot) + "/"); Folder = FPaths::GetPath(Folder))
		{
			Folders.insert(Folder.ToStdString());
		}
	}
	FString Directory;
	TArray<FString> OnDisk;
	if (FPackageName::TryConvertLongPackagePathToDirectory(ProjectContentRoot, Directory))
	{
		IFileManager::Get().FindFilesRecursive(OnDisk, *Directory, "*", false, true);
	}
	for (const FString& Path : OnDisk)
	{
		Folders.insert((FString(ProjectContentRoot) + "/" + Path.Mid(Directory.Len())).ToStdString());
	}
	return FApiReply::Json({{"folders", Folders}});
}

FApiReply GetDetails(const nlohmann::json& Arguments)
{
	FString Error;
	UObject* Object = FindDetailsObject(StringArgument(Arguments, "path"), Error);
	if (!Object)
	{
		return FApiReply::Error(404, Error.ToStdString());
	}
	return OrderedJsonReply(ParseWrittenJson(DescribeObject(Object, true)));
}

FApiReply SetDetailsProperty(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		UObject* Object = FindDetailsObject(StringArgument(Arguments, "path"), OutError);
		return Object && EditObjectFromJson(Object, StringArgument(Arguments, "property"), FString(Arguments.at("value").dump()), OutError);
	});
}

FApiReply CallDetailsFunction(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		UObject* Object = FindDetailsObject(StringArgument(Arguments, "path"), OutError);
		return Object && CallEditorFunction(Object, StringArgument(Arguments, "function"), OutError);
	});
}

FApiReply GetTable(const nlohmann::json& Arguments)
{
	FString Error;
	const UDataTable* Table = FindTableOrExplain(StringArgument(Arguments, "path"), Error);
	if (!Table)
	{
		return FApiReply::Error(404, Error.ToStdString());
	}
	if (!Table->GetRowStruct())
	{
		return FApiReply::Error(400, Table->GetPathName().ToStdString() + " has no row struct");
	}
	return OrderedJsonReply({{"path", Table->GetPathName().ToStdString()}, {"columns", DescribeColumns(*Table->GetRowStruct())}, {"rows", DescribeRows(*Table)}});
}

FApiReply SetTableField(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		UDataTable* Table = FindTableOrExplain(StringArgument(Arguments, "path"), OutError);
		const FString RowAndField = StringArgument(Arguments, "row") + "." + StringArgument(Arguments, "field");
		return Table && EditObjectFromJson(Table, RowAndField, FString(Arguments.at("value").dump()), OutError);
	});
}
