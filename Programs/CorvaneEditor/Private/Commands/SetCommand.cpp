#include "EditorCommand.h"

#include "Details/DetailsView.h"
#include "Details/PropertyEdit.h"

namespace
{
// corvane-editor set PATH PROPERTY VALUE: edits a property as in the details panel; on a data table,
// set TABLE ROW.FIELD VALUE edits a row as the table editor does.
class FSetCommand : public FEditorCommand
{
public:
	FSetCommand() : FEditorCommand("set", "Edit a property as in the details panel, or a data table row's field (ROW.FIELD)") {}

	EHostExit Run(FEditorSession*) override
	{
		UObject* Object = ResolveEditableObjectOrReport(FString(ObjectPath));
		if (!Object)
		{
			return EHostExit::Failed;
		}
		FString Error;
		if (!EditObjectFromJson(Object, FString(PropertyName), FString(Value), Error))
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		// The table's listeners may have changed the level's actors without marking them modified:
		// the level is saved at the end when it differs from its file.
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PATH", ObjectPath, "Object path, actor label, or Label.Component")->required();
		Command.add_option("PROPERTY", PropertyName, "Property name (Member or Member.Field); for a data table ROW.FIELD")->required();
		Command.add_option("VALUE", Value, "The new value as JSON (text in quotes: '\"text\"')")->required();
	}

private:
	std::string ObjectPath;
	std::string PropertyName;
	std::string Value;
};
} // namespace

REGISTER_EDITOR_COMMAND(FSetCommand)
