#include "EditorCommand.h"

#include "Commands/LoggedProblems.h"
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
		// The reset itself reports nothing: an asset that could not be deleted is told in the log.
		const FLoggedProblems Problems(ELogVerbosity::Error);
		Subsystem->FullReset();
		// What was destroyed is freed before the level is saved.
		CollectGarbage();
		if (Problems.GetCount() > 0)
		{
			PrintError("full reset failed: the project was despawned, but not every asset and table could be deleted (see above); those are still there");
			return EHostExit::Failed;
		}
		PrintLine("full reset: the project was despawned and its assets and tables deleted");
		return EHostExit::Success;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FResetCommand)
