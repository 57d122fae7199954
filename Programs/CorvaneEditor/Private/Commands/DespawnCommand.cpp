/*
 * Removes the project that the project editor subsystem spawned into the editor world, optionally
 * together with its project actor. It then collects garbage and prints how many actors went.
 */
#include "EditorCommand.h"

#include "CorvaneProjectActor.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "Details/LevelObjects.h"
#include "Engine/World.h"

namespace
{
// corvane-editor despawn [--destroy-project-actor]: removes the spawned project from the level,
// as the project editor's despawn does.
class FDespawnCommand : public FEditorCommand
{
public:
	FDespawnCommand() : FEditorCommand("despawn", "Remove the spawned project from the level (and the project actor with --destroy-project-actor)") {}

	EHostExit Run(FEditorSession*) override
	{
		UWorld* World = GetEditorWorldOrReport(TEXT("despawn"));
		if (!World)
		{
			return EHostExit::Failed;
		}
		UCorvaneProjectEditorSubsystem* Subsystem = UCorvaneProjectEditorSubsystem::Get();
		if (!Subsystem)
		{
			PrintError("despawn: the project editor subsystem is not running");
			return EHostExit::Failed;
		}
		const ACorvaneProjectActor* ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(World);
		// A level without a project actor is not an error: nothing happens and the command
		// succeeds.
		if (!ProjectActor)
		{
			PrintLine("the level has no project actor: nothing to despawn");
			return EHostExit::Success;
		}
		// Counted before DespawnProject runs, so the message reports how many spawned actors the
		// project actor held beforehand.
		const int32 Spawned = ProjectActor->GetSpawnedActors().Num();
		Subsystem->DespawnProject(bDestroyProjectActor);
		// What was destroyed is freed before the level is saved.
		CollectGarbage();
		PrintLine(FString::Printf("despawned %d actors%s", Spawned, bDestroyProjectActor ? " and the project actor" : ""));
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		// Off by default; its value goes straight to DespawnProject.
		Command.add_flag("--destroy-project-actor", bDestroyProjectActor, "Remove the project actor as well");
	}

private:
	bool bDestroyProjectActor = false;
};
} // namespace

REGISTER_EDITOR_COMMAND(FDespawnCommand)
