#include "EditorCommand.h"

#include "Commands/LoggedProblems.h"
#include "Commands/ToolMenuEntries.h"
#include "Misc/MessageDialog.h"
#include "ToolMenus.h"

FToolMenuEntry* FindToolMenuEntry(const FString& MenuName, const FString& EntryName, FString& OutError)
{
	UToolMenu* Menu = UToolMenus::Get()->FindMenu(FName(MenuName));
	FToolMenuEntry* Entry = nullptr;
	for (int32 Index = 0; Menu && !Entry && Index < Menu->Sections.Num(); ++Index)
	{
		Entry = Menu->Sections[Index].FindEntry(FName(EntryName));
	}
	if (!Entry)
	{
		OutError = Menu ? FString::Printf("the menu '%s' has no entry '%s' (see corvane-editor menus)", *MenuName, *EntryName)
						: FString::Printf("there is no menu '%s' (see corvane-editor menus)", *MenuName);
	}
	return Entry;
}

namespace
{
// Passes message boxes on and counts those that only inform: in this editor such a box, shown
// while a button is pressed, says that the press could not do what it is for (the project editor
// widget that is not there, say). Questions are part of the work and not counted.
class FInformingDialogCount : public IMessageDialogBackend
{
public:
	explicit FInformingDialogCount(IMessageDialogBackend& InInner) : Inner(InInner) {}
	EAppReturnType::Type Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title) override
	{
		Count += MessageType == EAppMsgType::Ok ? 1 : 0;
		return Inner.Show(MessageType, Message, Title);
	}
	int32 Count = 0;

private:
	IMessageDialogBackend& Inner;
};

// corvane-editor click MENU ENTRY: presses a menu entry or toolbar button.
class FClickCommand : public FEditorCommand
{
public:
	FClickCommand() : FEditorCommand("click", "Press a menu entry or toolbar button (see menus)") {}

	EHostExit Run(FEditorSession*) override
	{
		FString Error;
		FToolMenuEntry* Entry = FindToolMenuEntry(FString(MenuName), FString(EntryName), Error);
		if (!Entry)
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		const FLoggedProblems Problems;
		FInformingDialogCount Dialogs(FMessageDialog::GetBackend());
		const FScopedMessageDialogBackend ScopedDialogs(Dialogs);
		if (!Entry->Action.Execute())
		{
			PrintError(FString::Printf("'%s' cannot be pressed now", EntryName.c_str()));
			return EHostExit::Failed;
		}
		if (Problems.GetCount() > 0 || Dialogs.Count > 0)
		{
			PrintError(FString::Printf("pressing '%s' reported problems (see above)", EntryName.c_str()));
			return EHostExit::Failed;
		}
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("MENU", MenuName, "The menu's name (LevelEditor.LevelEditorToolBar.User)")->required();
		Command.add_option("ENTRY", EntryName, "The entry's name")->required();
	}

private:
	std::string MenuName;
	std::string EntryName;
};
} // namespace

REGISTER_EDITOR_COMMAND(FClickCommand)
