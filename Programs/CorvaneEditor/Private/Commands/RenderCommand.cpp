#include "EditorCommand.h"

#include "Engine/Engine.h"
#include "PictureSizeOptions.h"
#include "Render/LevelRender.h"
#include "Subsystems/UnrealEditorSubsystem.h"

namespace
{
// corvane-editor render OUT.png: a picture of the level as the project's main camera sees it.
class FRenderCommand : public FEditorCommand
{
public:
	FRenderCommand() : FEditorCommand("render", "Draw the level from the project's main camera with the current light and pixel colours, as a PNG") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
		UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
		if (!World)
		{
			PrintError("render: the editor has no world");
			return EHostExit::Failed;
		}
		bool bProjectCamera = false;
		const FRenderCamera Camera = ChooseRenderCamera(World, Size.Width, Size.Height, bProjectCamera);
		const FString Path(OutputPath);
		FString Error;
		if (!RenderLevelToPng(World, Camera, Size.Width, Size.Height, Path, Error))
		{
			PrintError("render: " + Error);
			return EHostExit::Failed;
		}
		PrintLine(FString::Printf("%s: %dx%d, %s", *Path, Size.Width, Size.Height,
			bProjectCamera ? "from the project's main camera" : "from a camera framing the level (there is no current project with a main camera)"));
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("OUT", OutputPath, "The PNG file to write")->required();
		Size.AddTo(Command);
	}

private:
	std::string OutputPath;
	FPictureSizeOptions Size;
};
} // namespace

REGISTER_EDITOR_COMMAND(FRenderCommand)
