#include "EditorCommand.h"

#include "Details/DetailsView.h"

#include <cstdio>

namespace
{
// corvane-editor show PATH [--details]: the details view of an asset or settings object as JSON.
class FShowCommand : public FEditorCommand
{
public:
	FShowCommand() : FEditorCommand("show", "Show the details view of an asset, settings object, actor or component as JSON") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		UObject* Object = ResolveEditableObjectOrReport(FString(ObjectPath));
		if (!Object)
		{
			return EHostExit::Failed;
		}
		std::fputs(*DescribeObject(Object, bDetails), stdout);
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PATH", ObjectPath, "Object path (/Game/Folder/Asset), settings class (/Script/Module.Class), actor label or Label.Component")->required();
		Command.add_flag("--details", bDetails, "Group by category, with display names, tooltips and flags");
	}

private:
	std::string ObjectPath;
	bool bDetails = false;
};
} // namespace

REGISTER_EDITOR_COMMAND(FShowCommand)
