#include "EditorCommand.h"

#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Details/DetailsView.h"
#include "Details/LevelObjects.h"
#include "Engine/World.h"

namespace
{
// corvane-editor spawn [PROJECT_ASSET]: spawns a project into the level as the content browser's
// and the project editor's spawn does; the message log is printed when spawning opens it.
class FSpawnCommand : public FEditorCommand
{
public:
	FSpawnCommand() : FEditorCommand("spawn", "Spawn a project data asset (default: the current project) into the level") {}

	EHostExit Run(FEditorSession*) override
	{
		UWorld* World = GetEditorWorldOrReport(TEXT("spawn"));
		if (!World)
		{
			return EHostExit::Failed;
		}
		UCorvaneProjectDataAsset* Project = FindProject();
		if (!Project)
		{
			return EHostExit::Failed;
		}
		FCorvaneProjectHelper::HandleSpawnCorvaneProject({Project});
		const ACorvaneProjectActor* ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(World);
		if (!ProjectActor)
		{
			PrintError(FString::Printf("spawn: no project actor could be made in the level for %s", *Project->GetPathName()));
			return EHostExit::Failed;
		}
		// Warnings of the message log are reports about single items: the spawn itself went through.
		PrintLine(FString::Printf("spawned %d actors of %s", ProjectActor->GetSpawnedActors().Num(), *Project->GetPathName()));
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PROJECT_ASSET", AssetPath, "A project data asset (default: the one the meta data asset names)");
	}

private:
	UCorvaneProjectDataAsset* FindProject() const
	{
		if (AssetPath.empty())
		{
			const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
			UCorvaneProjectDataAsset* Current = IsValid(Meta) ? Meta->GetProjectDataAsset() : nullptr;
			if (!IsValid(Current))
			{
				// An import through the asset tools makes no project current; only naming one does.
				PrintError("spawn: there is no current project: name the project data asset to spawn (corvane-editor spawn PROJECT_ASSET; "
						   "corvane-editor assets lists them)");
				return nullptr;
			}
			return Current;
		}
		UObject* Object = ResolveEditableObject(FString(AssetPath));
		// A class path gives the class's default object, which is no asset to spawn.
		if (!Object || Object->HasAnyFlags(RF_ClassDefaultObject))
		{
			PrintError(FString::Printf("spawn: no asset at '%s' (corvane-editor assets lists them)", AssetPath.c_str()));
			return nullptr;
		}
		UCorvaneProjectDataAsset* Project = Cast<UCorvaneProjectDataAsset>(Object);
		if (!Project)
		{
			PrintError(FString::Printf("spawn: %s is a %s, not a project data asset", *Object->GetPathName(), *Object->GetClass()->GetName()));
		}
		return Project;
	}

	std::string AssetPath;
};
} // namespace

REGISTER_EDITOR_COMMAND(FSpawnCommand)
