#include "EditorCommand.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Subsystems/UnrealEditorSubsystem.h"

namespace
{
// corvane-editor tick [N]: N editor ticks of the level, as the editor runs them while it is open.
class FTickCommand : public FEditorCommand
{
public:
	FTickCommand() : FEditorCommand("tick", "Run N editor ticks of the level (default 1)") {}

	EHostExit Run(FEditorSession*) override
	{
		if (Count < 0)
		{
			PrintError(FString::Printf("tick: the number of ticks must be 0 or more, not %d", Count));
			return EHostExit::Usage;
		}
		UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
		if (!Editor || !Editor->GetEditorWorld())
		{
			PrintError("tick: the editor has no world");
			return EHostExit::Failed;
		}
		for (int32 Tick = 0; Tick < Count; ++Tick)
		{
			Editor->GetEditorWorld()->Tick(LEVELTICK_ViewportsOnly, DeltaSeconds);
			// The end of a tick is a safe point: what was destroyed during it is freed.
			CollectGarbage();
		}
		PrintLine(FString::Printf("%d tick%s", Count, Count == 1 ? "" : "s"));
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("N", Count, "How many ticks (0 or more)");
	}

private:
	// The editor's frame time at 30 frames a second.
	static constexpr float DeltaSeconds = 1.0f / 30.0f;
	int32 Count = 1;
};
} // namespace

REGISTER_EDITOR_COMMAND(FTickCommand)
