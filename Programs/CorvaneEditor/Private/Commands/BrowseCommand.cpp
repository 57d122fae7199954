/*
 * Exposes the content browser's view without a UI. Asset context menus are built from the asset
 * tools' type actions and can be listed or run by label. WriteContentFolder normalises and checks
 * the path, then merges sub-folders found on disk with those implied by registry assets. It writes
 * the folder's colour, its sub-folders, its direct assets and the browser's last sync state, in
 * that order. FBrowseCommand prints that JSON for one folder.
 */
#include "EditorCommand.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "AssetToolsModule.h"
#include "AssetTypeActions/IAssetTypeActions.h"
#include "AssetViewUtils.h"
#include "Commands/ContentBrowserCommands.h"
#include "ContentBrowserModule.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "Serialization/JsonWriter.h"

#include <set>

FMenuBuilder GetAssetContextMenu(UObject* Asset)
{
	FMenuBuilder Menu;
	// A null asset, or a class with no type actions, gives an empty menu.
	const TSharedPtr<IAssetTypeActions> Actions = Asset ? IAssetTools::Get().GetAssetTypeActionsForClass(Asset->GetClass()).lock() : nullptr;
	const TArray<UObject*> Selection{Asset};
	if (Actions && Actions->HasActions(Selection))
	{
		Actions->GetActions(Selection, Menu);
	}
	return Menu;
}

bool RunAssetContextMenuEntry(UObject* Asset, const FString& Label, FString& OutError)
{
	const FMenuBuilder Menu = GetAssetContextMenu(Asset);
	// When several entries share a label, the first one that equals Label wins.
	const FMenuBuilder::FMenuEntry* Entry = Menu.GetEntries().FindByPredicate([&Label](const FMenuBuilder::FMenuEntry& Candidate) { return Candidate.Label.ToString() == Label; });
	if (!Entry)
	{
		FString Labels;
		for (const FMenuBuilder::FMenuEntry& Candidate : Menu.GetEntries())
		{
			// The labels are quoted and comma-separated; for example, entries Open and Reimport
			// give "Open", "Reimport".
			Labels += (Labels.IsEmpty() ? "\"" : ", \"") + Candidate.Label.ToString() + "\"";
		}
		OutError = FString::Printf("%s has no menu entry \"%s\" (%s)", *Asset->GetPathName(), *Label, Labels.IsEmpty() ? "it has none" : *("its entries: " + Labels));
		return false;
	}
	// A false result from Execute is reported as the entry not being able to run now.
	if (!Entry->Action.Execute())
	{
		OutError = FString::Printf("the menu entry \"%s\" cannot run now", *Label);
		return false;
	}
	return true;
}

namespace
{
void WriteColor(FJsonWriter& Json, const FLinearColor& Color)
{
	Json.BeginObject().Key("R").WriteNumber(Color.R).Key("G").WriteNumber(Color.G).Key("B").WriteNumber(Color.B).Key("A").WriteNumber(Color.A).EndObject();
}

void WriteColor(FJsonWriter& Json, const FColor& Color)
{
	// FColor channels are bytes; widening them to int32 writes them as numbers from 0 to 255.
	Json.BeginObject()
		.Key("R")
		.WriteNumber(int32(Color.R))
		.Key("G")
		.WriteNumber(int32(Color.G))
		.Key("B")
		.WriteNumber(int32(Color.B))
		.Key("A")
		.WriteNumber(int32(Color.A))
		.EndObject();
}

void WritePathColor(FJsonWriter& Json, const FString& Folder)
{
	const TOptional<FLinearColor> Color = AssetViewUtils::GetPathColor(Folder);
	// The key is always written; a folder without a colour gets null.
	Json.Key("Color");
	if (Color.IsSet())
	{
		WriteColor(Json, Color.GetValue());
	}
	else
	{
		Json.WriteNull();
	}
}

void WriteStrings(FJsonWriter& Json, const TArray<FString>& Strings)
{
	Json.BeginArray();
	for (const FString& String : Strings)
	{
		Json.WriteString(*String);
	}
	Json.EndArray();
}

// What the content browser was last synced to in this session, by an import or a panel button.
void WriteSyncState(FJsonWriter& Json)
{
	const FContentBrowserSyncState Sync = FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().GetSyncState();
	Json.Key("SyncedTo").BeginObject().Key("Assets");
	WriteStrings(Json, Sync.Assets);
	Json.Key("Folders");
	WriteStrings(Json, Sync.Folders);
	Json.EndObject();
}

// The sub-folders of a content folder: those on disk and those that only assets in memory live in.
std::set<std::string> SubFoldersOf(const FString& Folder, const FString& Directory)
{
	// A std::set merges duplicates found on disk and in the registry, and keeps the paths sorted.
	std::set<std::string> SubFolders;
	TArray<FString> Found;
	IFileManager::Get().FindFilesRecursive(Found, *Directory, "*", false, true);
	for (const FString& Path : Found)
	{
		FString Relative = Path.Mid(Directory.Len());
		// FindFilesRecursive returns every nested directory, and only those one level down pass.
		// With Directory 'C:/P/Content/Data/', a hit 'C:/P/Content/Data/Meshes' gives 'Meshes'. A
		// hit '.../Meshes/Old' gives 'Meshes/Old', which contains a slash and is dropped.
		if (!Relative.IsEmpty() && !Relative.Contains("/"))
		{
			SubFolders.insert((Folder + "/" + Relative).ToStdString());
		}
	}
	TArray<FAssetData> Below;
	IAssetRegistry::GetChecked().GetAssetsByPath(FName(Folder), Below, true);
	for (const FAssetData& Asset : Below)
	{
		const FString Path = Asset.PackagePath.ToString();
		// Assets directly in Folder have a PackagePath equal to it and are skipped; deeper ones
		// name their first sub-folder. For example, Folder '/Game/Data' and
		// '/Game/Data/Meshes/Old' give Rest 'Meshes/Old' and First 'Meshes'.
		if (Path.Len() > Folder.Len() + 1)
		{
			const FString Rest = Path.Mid(Folder.Len() + 1);
			// First starts as the whole rest, so when Split finds no slash (as with 'Meshes') the
			// rest itself is the sub-folder.
			FString First = Rest;
			Rest.Split("/", &First, nullptr);
			SubFolders.insert((Folder + "/" + First).ToStdString());
		}
	}
	return SubFolders;
}

// An asset as the content browser shows it: class, type name and colour, and its context menu.
void WriteAsset(FJsonWriter& Json, const FAssetData& Asset)
{
	Json.BeginObject().Key("ObjectPath").WriteString(*Asset.GetObjectPathString()).Key("Class").WriteString(*Asset.AssetClassPath.ToString());
	// When the asset gives no object, TypeName and TypeColor are null and Actions is empty, since
	// GetAssetContextMenu gets null.
	UObject* Object = Asset.GetAsset();
	const TSharedPtr<IAssetTypeActions> Actions = Object ? IAssetTools::Get().GetAssetTypeActionsForClass(Object->GetClass()).lock() : nullptr;
	Json.Key("TypeName");
	Actions ? Json.WriteString(*Actions->GetName().ToString()) : Json.WriteNull();
	Json.Key("TypeColor");
	if (Actions)
	{
		WriteColor(Json, Actions->GetTypeColor());
	}
	else
	{
		Json.WriteNull();
	}
	Json.Key("Actions").BeginArray();
	const FMenuBuilder Menu = GetAssetContextMenu(Object);
	for (const FMenuBuilder::FMenuEntry& Entry : Menu.GetEntries())
	{
		Json.BeginObject().Key("Label").WriteString(*Entry.Label.ToString()).Key("ToolTip").WriteString(*Entry.ToolTip.ToString()).EndObject();
	}
	Json.EndArray().EndObject();
}
} // namespace

bool WriteContentFolder(FJsonWriter& Json, const FString& FolderPath, FString& OutError)
{
	FString Folder = FolderPath;
	// Trailing slashes are dropped, but a lone '/' is kept: '/Game/Data//' becomes '/Game/Data'.
	while (Folder.Len() > 1 && Folder.EndsWith("/"))
	{
		Folder = Folder.LeftChop(1);
	}
	FText Reason;
	FString Directory;
	if (!FPackageName::IsValidPath(Folder, &Reason) || !FPackageName::TryConvertLongPackagePathToDirectory(Folder, Directory))
	{
		OutError = FString::Printf("'%s' is not a content folder: %s", *Folder, *Reason.ToString());
		return false;
	}
	TArray<FAssetData> Assets;
	// Non-recursive, so only assets directly in the folder are listed; deeper ones show up as
	// sub-folders.
	IAssetRegistry::GetChecked().GetAssetsByPath(FName(Folder), Assets, false);
	// A folder counts as present if it exists on disk or if the registry holds assets in it, since
	// assets can live only in memory.
	if (!IFileManager::Get().DirectoryExists(*Directory) && Assets.IsEmpty())
	{
		OutError = FString::Printf("the content folder '%s' does not exist", *Folder);
		return false;
	}

	const std::set<std::string> SubFolders = SubFoldersOf(Folder, Directory);

	Json.BeginObject().Key("Folder").WriteString(*Folder);
	WritePathColor(Json, Folder);
	Json.Key("Folders").BeginArray();
	for (const std::string& SubFolder : SubFolders)
	{
		Json.BeginObject().Key("Path").WriteString(SubFolder);
		WritePathColor(Json, FString(SubFolder));
		Json.EndObject();
	}
	Json.EndArray().Key("Assets").BeginArray();
	for (const FAssetData& Asset : Assets)
	{
		WriteAsset(Json, Asset);
	}
	Json.EndArray();
	WriteSyncState(Json);
	Json.EndObject();
	return true;
}

namespace
{
// corvane-editor browse [FOLDER]: the content browser's view of a folder as JSON: its sub-folders
// with their colours, its assets with class, type colour and context-menu entries, and what the
// browser was last synced to.
class FBrowseCommand : public FEditorCommand
{
public:
	FBrowseCommand() : FEditorCommand("browse", "Show a content folder as the content browser does: folders, assets and their menu entries") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		FString Output;
		FJsonWriter Json(Output);
		FString Error;
		if (!WriteContentFolder(Json, FString(FolderPath), Error))
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		// TrimEnd strips any trailing whitespace from the JSON text before it is printed as a
		// line.
		PrintLine(Output.TrimEnd());
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override { Command.add_option("FOLDER", FolderPath, "The content folder")->capture_default_str(); }

private:
	// Used when FOLDER is omitted; capture_default_str shows it in the help text.
	std::string FolderPath = "/Game";
};
} // namespace

REGISTER_EDITOR_COMMAND(FBrowseCommand)
