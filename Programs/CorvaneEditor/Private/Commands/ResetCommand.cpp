#include "EditorCommand.h"

#include "CorvaneProjectEditorSubsystem.h"
#include "Misc/MessageDialog.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// corvane-editor reset: the project editor's full reset, asked first as the editor asks it.
class FResetCommand : public FEditorCommand
{
public:
	FResetCommand() : FEditorCommand("reset", "Despawn the project and delete every project asset and table (asks first)") {}

	EHostExit Run(FEditorSession*) override
	{
		UCorvaneProjectEditorSubsystem* Subsystem = UCorvaneProjectEditorSubsystem::Get();
		if (!Subsystem)
		{
			PrintError("reset: the project editor subsystem is not running");
			return EHostExit::Failed;
		}
		const FText Question = FText::FromString("Complete removal of all input project data. Deletes all created tables and data from the project.");
		if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
		{
			PrintLine("full reset cancelled: nothing was changed");
			return EHostExit::Success;
		}
		Subsystem->FullReset();
		// What was destroyed is freed before the level is saved.
		CollectGarbage();
		PrintLine("full reset: the project was despawned and its assets and tables deleted");
		return EHostExit::Success;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FResetCommand)
