/*
 * Finds the editor's open level and the actors and components in it, by path or by label, and
 * ticks that level. FindLevelObject tries an exact object path first, then an actor label, then
 * "Label.Component". A plain miss gives null with an empty reason; only an ambiguous label or a
 * missing component fills the reason. The Report helpers print that reason, or a generic message
 * when it is empty.
 */
#include "Details/LevelObjects.h"

#include "HostOutput.h"

#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Subsystems/UnrealEditorSubsystem.h"

namespace
{
UWorld* GetEditorWorld()
{
	UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	return Editor ? Editor->GetEditorWorld() : nullptr;
}

// All exact, case-sensitive matches are returned so callers can tell one actor from several.
TArray<AActor*> ActorsLabelled(UWorld* World, const FString& Label)
{
	TArray<AActor*> Found;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetActorLabel().Equals(Label, ESearchCase::CaseSensitive))
		{
			Found.Add(*It);
		}
	}
	return Found;
}

// Two actors with one label cannot be told apart by it: the user picks one by its path.
FString DescribeAmbiguousLabel(const FString& Label, const TArray<AActor*>& Actors)
{
	FString Paths;
	for (const AActor* Actor : Actors)
	{
		Paths += FString::Printf("\n  %s", *Actor->GetPathName());
	}
	return FString::Printf("%d actors are labelled '%s'; name one by its path:%s", Actors.Num(), *Label, *Paths);
}

UObject* FindByPath(UWorld* World, const FString& Path, bool bComponents)
{
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetPathName().Equals(Path, ESearchCase::CaseSensitive))
		{
			return *It;
		}
		// Components are searched only under the actor whose path plus "." prefixes the requested
		// path, so other actors' components are never scanned.
		if (!bComponents || !Path.StartsWith(It->GetPathName() + ".", ESearchCase::CaseSensitive))
		{
			continue;
		}
		for (UActorComponent* Component : It->GetComponents())
		{
			if (Component->GetPathName().Equals(Path, ESearchCase::CaseSensitive))
			{
				return Component;
			}
		}
	}
	return nullptr;
}
} // namespace

// The command name is printed before the message.
UWorld* GetEditorWorldOrReport(const TCHAR* Command)
{
	UWorld* World = GetEditorWorld();
	if (!World)
	{
		PrintError(FString::Printf("%s: the editor has no level open", Command));
	}
	return World;
}

void TickEditorLevel(UWorld* World)
{
	// The editor's frame time at 30 frames a second.
	constexpr float DeltaSeconds = 1.0f / 30.0f;
	World->Tick(LEVELTICK_ViewportsOnly, DeltaSeconds);
}

UObject* FindLevelObject(const FString& Name, bool bComponents, FString& OutReason)
{
	// Cleared first so that a reason left in the caller's string never survives a plain miss.
	OutReason = FString();
	UWorld* World = GetEditorWorld();
	// An empty name, or no open level, yields null with an empty reason.
	if (!World || Name.IsEmpty())
	{
		return nullptr;
	}
	if (UObject* Object = FindByPath(World, Name, bComponents))
	{
		return Object;
	}
	const TArray<AActor*> Labelled = ActorsLabelled(World, Name);
	if (Labelled.Num() > 1)
	{
		OutReason = DescribeAmbiguousLabel(Name, Labelled);
		return nullptr;
	}
	// The dotted form is tried only with bComponents and when no actor carries the whole name as
	// its label.
	if (Labelled.Num() == 1 || !bComponents)
	{
		return Labelled.IsEmpty() ? nullptr : Labelled[0];
	}
	// "Label.Component": a label may hold dots itself, so the component name is what follows the
	// last one.
	int32 Dot = INDEX_NONE;
	// No dot, or a leading dot that would leave an empty label, means no match. "Lamp.Light.Point"
	// splits into the label "Lamp.Light" and the component "Point".
	if (!Name.FindLastChar('.', Dot) || Dot == 0)
	{
		return nullptr;
	}
	const FString Label = Name.Left(Dot);
	const FString ComponentName = Name.Mid(Dot + 1);
	const TArray<AActor*> Owners = ActorsLabelled(World, Label);
	if (Owners.Num() > 1)
	{
		OutReason = DescribeAmbiguousLabel(Label, Owners);
		return nullptr;
	}
	if (Owners.IsEmpty())
	{
		return nullptr;
	}
	FString Names;
	for (UActorComponent* Component : Owners[0]->GetComponents())
	{
		if (Component->GetName().Equals(ComponentName, ESearchCase::CaseSensitive))
		{
			return Component;
		}
		// The names are collected comma-separated so the error can list every component the actor
		// has.
		Names += (Names.IsEmpty() ? "" : ", ") + Component->GetName();
	}
	OutReason = FString::Printf("actor '%s' has no component '%s' (its components: %s)", *Label, *ComponentName, Names.IsEmpty() ? "none" : *Names);
	return nullptr;
}

AActor* FindLevelActorOrReport(const FString& Name)
{
	FString Reason;
	AActor* Actor = Cast<AActor>(FindLevelObject(Name, false, Reason));
	if (!Actor)
	{
		// The generic message is used only when FindLevelObject gave no reason of its own.
		PrintError(Reason.IsEmpty() ? FString::Printf("no actor labelled '%s' or at that path in the level (corvane-editor level lists them)", *Name) : Reason);
	}
	return Actor;
}
