/*
 * Deletes one level actor, found by label or object path, through the editor actor subsystem's
 * DestroyActor. It then collects garbage and prints the deleted actor's label and path.
 */
#include "EditorCommand.h"

#include "Details/LevelObjects.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Subsystems/EditorActorSubsystem.h"

namespace
{
// corvane-editor delete LABEL: deletes an actor as the editor's Delete does; whoever listens to
// the level's deleted actors hears it.
class FDeleteCommand : public FEditorCommand
{
public:
	FDeleteCommand() : FEditorCommand("delete", "Delete an actor (by label or path) as the editor does") {}

	EHostExit Run(FEditorSession*) override
	{
		// Looked up first but checked after the world, so when both are absent the missing world
		// is the error reported.
		UEditorActorSubsystem* Actors = GEngine ? GEngine->GetEngineSubsystem<UEditorActorSubsystem>() : nullptr;
		UWorld* World = GetEditorWorldOrReport(TEXT("delete"));
		if (!World)
		{
			return EHostExit::Failed;
		}
		if (!Actors)
		{
			PrintError("delete: the editor actor subsystem is not running");
			return EHostExit::Failed;
		}
		AActor* Actor = FindLevelActorOrReport(FString(Name));
		if (!Actor)
		{
			return EHostExit::Failed;
		}
		TickEditorLevel(World);
		// The level is ticked before deleting, so the actor is checked again in case the tick
		// removed it.
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
		{
			PrintError(FString::Printf("delete: '%s' went away before it could be deleted", *FString(Name)));
			return EHostExit::Failed;
		}
		// Label and path are copied before DestroyActor so that the success message can still name
		// the actor.
		const FString Label = Actor->GetActorLabel();
		const FString Path = Actor->GetPathName();
		if (!Actors->DestroyActor(Actor))
		{
			PrintError(FString::Printf("delete: '%s' could not be deleted", *Label));
			return EHostExit::Failed;
		}
		// What was destroyed is freed before the level is saved.
		CollectGarbage();
		PrintLine(FString::Printf("deleted '%s' (%s)", *Label, *Path));
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("LABEL", Name, "The actor's label or object path")->required();
	}

private:
	std::string Name;
};
} // namespace

REGISTER_EDITOR_COMMAND(FDeleteCommand)
