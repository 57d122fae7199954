/*
 * Presses a details-panel button from the command line. The object is found by object path or
 * actor label, and CallEditorFunction invokes the named function on it.
 */
#include "EditorCommand.h"

#include "Details/DetailsView.h"
#include "Details/PropertyEdit.h"

namespace
{
// corvane-editor call PATH FUNCTION: presses a button of the details panel.
class FCallCommand : public FEditorCommand
{
public:
	FCallCommand() : FEditorCommand("call", "Press a button of the details panel (a function callable in the editor)") {}

	EHostExit Run(FEditorSession*) override
	{
		// Null means no object matched; no message is printed here, unlike after
		// CallEditorFunction.
		UObject* Object = ResolveEditableObjectOrReport(FString(ObjectPath));
		if (!Object)
		{
			return EHostExit::Failed;
		}
		FString Error;
		if (!CallEditorFunction(Object, FString(FunctionName), Error))
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PATH", ObjectPath, "Object path or actor label")->required();
		Command.add_option("FUNCTION", FunctionName, "Function name")->required();
	}

private:
	std::string ObjectPath;
	std::string FunctionName;
};
} // namespace

REGISTER_EDITOR_COMMAND(FCallCommand)
