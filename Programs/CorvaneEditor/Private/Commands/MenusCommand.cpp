#include "EditorCommand.h"

#include "Serialization/JsonWriter.h"
#include "Styling/SlateBrush.h"
#include "ToolMenus.h"

namespace
{
// corvane-editor menus: every entry of the editor's menus and toolbars as JSON.
class FMenusCommand : public FEditorCommand
{
public:
	FMenusCommand() : FEditorCommand("menus", "List the entries of the editor's menus and toolbars") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		FString Output;
		FJsonWriter Json(Output);
		Json.BeginArray();
		for (UToolMenu* Menu : UToolMenus::Get()->GetMenus())
		{
			for (const FToolMenuSection& Section : Menu->Sections)
			{
				for (const FToolMenuEntry& Entry : Section.Blocks)
				{
					Json.BeginObject()
						.Key("Menu")
						.WriteString(*Menu->MenuName.ToString())
						.Key("Section")
						.WriteString(*Section.Name.ToString())
						.Key("Name")
						.WriteString(*Entry.Name.ToString())
						.Key("Label")
						.WriteString(*Entry.Label.ToString())
						.Key("ToolTip")
						.WriteString(*Entry.ToolTip.ToString())
						.Key("Icon");
					if (Entry.Icon.IsSet())
					{
						const FSlateBrush* Brush = Entry.Icon.GetIcon();
						Json.BeginObject()
							.Key("StyleSet")
							.WriteString(*Entry.Icon.GetStyleSetName().ToString())
							.Key("Name")
							.WriteString(*Entry.Icon.GetStyleName().ToString())
							.Key("Image");
						Brush ? Json.WriteString(*Brush->GetResourceName().ToString()) : Json.WriteNull();
						Json.EndObject();
					}
					else
					{
						Json.WriteNull();
					}
					Json.EndObject();
				}
			}
		}
		Json.EndArray();
		PrintLine(Output.TrimEnd());
		return EHostExit::Success;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FMenusCommand)
