#include "EditorCommand.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Commands/LoggedProblems.h"
#include "Commands/PanelWidgets.h"
#include "ContentBrowserModule.h"
#include "CorvaneEditorPlugin.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectEditorUtilityWidget.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "EditorSession.h"
#include "EditorUtilityWidgetComponents.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Framework/Docking/TabManager.h"
#include "GameFramework/Actor.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Serialization/JsonWriter.h"
#include "Subsystems/UnrealEditorSubsystem.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace
{
// Opens the panel as the toolbar button does, and lets it run its first frame.
UCorvaneProjectEditorUtilityWidget* OpenPanel()
{
	FModuleManager::LoadModuleChecked<FCorvaneEditorPluginModule>(FCorvaneEditorPluginModule::ModuleName).OpenProjectEditorWidget();
	FGlobalTabmanager::Get().TickLiveTabs(0.0f);
	return FindOpenPanel();
}

// The state a button shows: the icon beside it (the image named after the button) as the type
// whose picture it is.
std::optional<FString> StateIconOf(const UCorvaneProjectEditorUtilityWidget& Panel, const UEditorUtilityButton& Button)
{
	const UImage* Icon = Panel.FindWidget<UImage>(FName(Button.GetName() + "StateIcon"));
	if (!Icon)
	{
		return std::nullopt;
	}
	for (const auto& [Type, Texture] : Panel.ButtonStateIconTypes)
	{
		if (Texture.Get() == Icon->GetTexture())
		{
			return StaticEnum<ECorvaneButtonStateIconType>()->GetNameStringByValue(static_cast<int64>(Type));
		}
	}
	return std::nullopt;
}

void WriteOptionalString(FJsonWriter& Json, const char* Key, const std::optional<FString>& Value)
{
	Json.Key(Key);
	Value ? Json.WriteString(Value->View()) : Json.WriteNull();
}

std::optional<FString> TextOf(const UTextBlock* Block)
{
	return Block ? std::optional<FString>(Block->GetText().ToString()) : std::nullopt;
}

// The panel as a person sees it: its tab, texts, buttons with their state icons, and the list of
// level sequences.
void WritePanel(FJsonWriter& Json, const UCorvaneProjectEditorUtilityWidget& Panel)
{
	const TSharedPtr<SDockTab> Tab = FindPanelTab();
	Json.BeginObject();
	Json.Key("Tab").BeginObject();
	Json.Key("Title").WriteString(Tab ? Tab->GetTabLabel().ToString().View() : FStringView());
	const std::optional<FStyleBrushName> Icon = Tab && Tab->GetTabIcon() ? FindStyleBrush(Tab->GetTabIcon()) : std::nullopt;
	WriteOptionalString(Json, "Icon", Icon ? std::optional<FString>(Icon->Brush.ToString()) : std::nullopt);
	Json.EndObject();
	WriteOptionalString(Json, "Version", TextOf(Panel.VersionTextBlock));
	WriteOptionalString(Json, "Help", TextOf(Panel.HelpTextBlock));
	WriteOptionalString(Json, "Title", TextOf(Panel.CurrentProjectTitleTextBlock));
	Json.Key("Buttons").BeginArray();
	Panel.ForEachWidget<UEditorUtilityButton>([&Json, &Panel](UEditorUtilityButton* Button) {
		if (!Button->IsVisibleInTree())
		{
			return;
		}
		Json.BeginObject();
		Json.Key("Name").WriteString(Button->GetName().View());
		Json.Key("Label").WriteString(Button->GetLabel().ToString().View());
		Json.Key("Function").WriteString(BoundFunction(*Button).View());
		WriteOptionalString(Json, "StateIcon", StateIconOf(Panel, *Button));
		Json.EndObject();
	});
	Json.EndArray();
	Json.Key("Sequences").BeginObject();
	Json.Key("Options").BeginArray();
	const UEditorUtilityComboBoxString* Sequences = Panel.SequenceComboBox;
	for (int32 Index = 0; Sequences && Index < Sequences->GetOptionCount(); ++Index)
	{
		Json.WriteString(Sequences->GetOptionAtIndex(Index).View());
	}
	Json.EndArray();
	WriteOptionalString(Json, "Selected", Sequences && Sequences->GetSelectedIndex() != INDEX_NONE ? std::optional<FString>(Sequences->GetSelectedOption()) : std::nullopt);
	Json.EndObject();
	Json.EndObject();
}

// What a press may change, taken before and after it: the project's assets and their files, the
// workflow counters, the level's actors, the open asset editors and the content browser's sync.
struct FProjectSnapshot
{
	std::set<std::string> Assets;
	std::map<std::string, std::filesystem::file_time_type> AssetFiles;
	std::map<std::string, int32> Counters;
	std::set<std::string> Actors;
	FContentBrowserSyncState Sync;

	static FProjectSnapshot Take()
	{
		FProjectSnapshot Snapshot;
		TArray<FAssetData> Assets;
		IAssetRegistry::GetChecked().GetAllAssets(Assets);
		for (const FAssetData& Asset : Assets)
		{
			Snapshot.Assets.insert(Asset.GetObjectPathString().ToStdString());
		}
		std::error_code Error;
		const std::filesystem::path Content(*FPaths::ProjectContentDir());
		for (auto Entry = std::filesystem::recursive_directory_iterator(Content, Error); !Error && Entry != std::filesystem::recursive_directory_iterator(); Entry.increment(Error))
		{
			if (Entry->is_regular_file(Error))
			{
				Snapshot.AssetFiles[Entry->path().lexically_relative(Content).string()] = Entry->last_write_time(Error);
			}
		}
		if (const UCorvaneProjectMetaDataAsset* MetaData = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false))
		{
			Snapshot.Counters = {{"ProjectDataAssetOpenCounter", MetaData->ProjectDataAssetOpenCounter},
				{"FixturesLibraryOpenCounter", MetaData->FixturesLibraryOpenCounter},
				{"FixturesLibrarySceneItemDataTableOpenCounter", MetaData->FixturesLibrarySceneItemDataTableOpenCounter},
				{"SpawnProjectCounter", MetaData->SpawnProjectCounter},
				{"ProjectSettingsDataAssetOpenCounter", MetaData->ProjectSettingsDataAssetOpenCounter},
				{"SceneItemActorParamsDataTableOpenCounter", MetaData->SceneItemActorParamsDataTableOpenCounter}};
		}
		const UWorld* World = GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld();
		if (const ULevel* Level = World ? World->GetCurrentLevel() : nullptr)
		{
			for (const AActor* Actor : Level->GetActors())
			{
				if (IsValid(Actor))
				{
					Snapshot.Actors.insert(Actor->GetPathName().ToStdString());
				}
			}
		}
		Snapshot.Sync = FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().GetSyncState();
		return Snapshot;
	}
};

template <typename TContainer>
void WriteStrings(FJsonWriter& Json, const char* Key, const TContainer& Values)
{
	Json.Key(Key).BeginArray();
	for (const std::string& Value : Values)
	{
		Json.WriteString(FStringView(Value));
	}
	Json.EndArray();
}

template <typename TSet>
std::vector<std::string> Missing(const TSet& From, const TSet& In)
{
	std::vector<std::string> Result;
	for (const auto& Value : From)
	{
		if (!In.count(Value))
		{
			Result.push_back(Value);
		}
	}
	return Result;
}

void WriteChanges(FJsonWriter& Json, const FProjectSnapshot& Before, const FProjectSnapshot& After)
{
	Json.BeginObject();
	WriteStrings(Json, "Created", Missing(After.Assets, Before.Assets));
	WriteStrings(Json, "Deleted", Missing(Before.Assets, After.Assets));
	std::vector<std::string> Written;
	for (const auto& [File, Time] : After.AssetFiles)
	{
		const auto Old = Before.AssetFiles.find(File);
		if (Old == Before.AssetFiles.end() || Old->second != Time)
		{
			Written.push_back(File);
		}
	}
	WriteStrings(Json, "FilesWritten", Written);
	Json.Key("Counters").BeginObject();
	for (const auto& [Name, Value] : After.Counters)
	{
		const auto Old = Before.Counters.find(Name);
		if (Old == Before.Counters.end() || Old->second != Value)
		{
			Json.Key(Name.c_str()).WriteNumber(Value);
		}
	}
	Json.EndObject();
	Json.Key("ActorsSpawned").WriteNumber(static_cast<int64>(Missing(After.Actors, Before.Actors).size()));
	Json.Key("ActorsRemoved").WriteNumber(static_cast<int64>(Missing(Before.Actors, After.Actors).size()));
	if (!(After.Sync == Before.Sync))
	{
		Json.Key("ContentBrowserSyncedTo").BeginArray();
		for (const FString& Path : After.Sync.Assets.IsEmpty() ? After.Sync.Folders : After.Sync.Assets)
		{
			Json.WriteString(Path.View());
		}
		Json.EndArray();
	}
	Json.EndObject();
}

// corvane-editor panel [press BUTTON ... | select SEQUENCE]: the project editor panel, opened as
// the toolbar button opens it. Alone it prints the panel; press clicks one of its buttons with the
// dialogs answered from the command line; select picks a level sequence in its list.
class FPanelCommand : public FEditorCommand
{
public:
	FPanelCommand() : FEditorCommand("panel", "The project editor panel: print it, press one of its buttons, pick a level sequence") {}

	EProjectAccess GetAccess() const override { return Press->parsed() || Select->parsed() ? EProjectAccess::Modify : EProjectAccess::ReadOnly; }
	bool KeepsUnmarkedChanges() const override { return true; }

	EHostExit Run(FEditorSession* Session) override
	{
		UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
		if (!Panel)
		{
			PrintError("the project editor panel cannot be opened (see above)");
			return EHostExit::Failed;
		}
		if (Press->parsed())
		{
			return RunPress(*Session, *Panel);
		}
		if (Select->parsed() && !RunSelect(*Panel))
		{
			return EHostExit::Failed;
		}
		FString Output;
		FJsonWriter Json(Output);
		WritePanel(Json, *Panel);
		PrintLine(Output.TrimEnd());
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Press = Command.add_subcommand("press", "Press a button of the panel (by its name, label or handler), as a click does");
		Press->add_option("BUTTON", ButtonName, "The button's widget name, label or bound function")->required();
		Press->add_option("--file", Files, "A file the open-file dialog is answered with (repeat for several; none: the dialog is cancelled)");
		Press->add_option("--save-as", SaveAs, "The object path the save-asset dialog is answered with (/Game/Folder/Name)");
		CLI::Option* Yes = Press->add_flag("--yes", bYes, "Answer yes to the question the press asks");
		Press->add_flag("--no", bNo, "Answer no to the question the press asks")->excludes(Yes);
		Select = Command.add_subcommand("select", "Pick a level sequence in the panel's list");
		Select->add_option("SEQUENCE", Sequence, "The sequence's name as the list shows it")->required();
		Command.require_subcommand(0, 1);
	}

private:
	EHostExit RunPress(FEditorSession& Session, UCorvaneProjectEditorUtilityWidget& Panel)
	{
		UEditorUtilityButton* Button = FindButton(Panel, FString(ButtonName));
		if (!Button)
		{
			PrintError(FString::Printf("the panel has no button '%s' (see corvane-editor panel)", ButtonName.c_str()));
			return EHostExit::Failed;
		}
		AnswerDialogs(Session);
		const FString Name = Button->GetName();
		const FString Function = BoundFunction(*Button);
		const FProjectSnapshot Before = FProjectSnapshot::Take();
		const FLoggedProblems Problems(ELogVerbosity::Error);
		FString Error;
		if (!PressButton(*Button, Error))
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		FString Output;
		FJsonWriter Json(Output);
		Json.BeginObject();
		Json.Key("Pressed").WriteString(Name.View());
		Json.Key("Function").WriteString(Function.View());
		Json.Key("Changes");
		WriteChanges(Json, Before, FProjectSnapshot::Take());
		// A full reset closes the panel and opens a fresh one: the panel shown is the one open now.
		Json.Key("Panel");
		if (const UCorvaneProjectEditorUtilityWidget* Open = FindOpenPanel())
		{
			WritePanel(Json, *Open);
		}
		else
		{
			Json.WriteNull();
		}
		Json.EndObject();
		PrintLine(Output.TrimEnd());
		if (Problems.GetCount() > 0)
		{
			PrintError(FString::Printf("pressing '%s' reported problems (see above)", *Name));
			return EHostExit::Failed;
		}
		return EHostExit::Success;
	}

	void AnswerDialogs(FEditorSession& Session) const
	{
		TArray<FString> Answers;
		for (const std::string& File : Files)
		{
			Answers.Add(FPaths::ConvertNativePathToFull(FString(File)));
		}
		Session.GetFileDialogs().SetPresetFiles(std::move(Answers));
		Session.GetSaveAssetDialog().SetPresetAnswer(FString(SaveAs));
		if (bYes || bNo)
		{
			Session.GetMessageDialogs().SetPresetAnswer(bYes ? EAppReturnType::Yes : EAppReturnType::No);
		}
	}

	bool RunSelect(UCorvaneProjectEditorUtilityWidget& Panel) const
	{
		UEditorUtilityComboBoxString* List = Panel.SequenceComboBox;
		if (!List || !List->Pick(FString(Sequence)))
		{
			PrintError(FString::Printf("the panel's sequence list has no '%s' (it lists: %s)", Sequence.c_str(), *DescribeOptions(List)));
			return false;
		}
		return true;
	}

	CLI::App* Press = nullptr;
	CLI::App* Select = nullptr;
	std::string ButtonName;
	std::vector<std::string> Files;
	std::string SaveAs;
	bool bYes = false;
	bool bNo = false;
	std::string Sequence;
};
} // namespace

REGISTER_EDITOR_COMMAND(FPanelCommand)
