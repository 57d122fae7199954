#include "EditorCommand.h"

#include "Details/LevelObjects.h"
#include "Engine/Engine.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/Transaction.h"

#include <cmath>
#include <optional>

namespace
{
// "X,Y,Z": three finite numbers.
std::optional<FVector> ParseTriple(const std::string& Text)
{
	TArray<FString> Parts;
	FString(Text).ParseIntoArray(Parts, ",", false);
	if (Parts.Num() != 3)
	{
		return std::nullopt;
	}
	double Values[3];
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const std::string Part = Parts[Index].TrimStartAndEnd().ToStdString();
		char* End = nullptr;
		Values[Index] = std::strtod(Part.c_str(), &End);
		if (Part.empty() || *End != '\0' || !std::isfinite(Values[Index]))
		{
			return std::nullopt;
		}
	}
	return FVector(Values[0], Values[1], Values[2]);
}

// Locations and scales beyond this, or a scale nearer to zero than its inverse, leave no room for
// the squares and products that composing, inverting and taking a transform apart take: what
// hangs under the actor would end up with infinite or lost transforms.
constexpr double MaxTransformMagnitude = 1e150;

bool IsWorkableTransform(const FTransform& Transform)
{
	const FVector& Location = Transform.GetTranslation();
	const FVector& Scale = Transform.GetScale3D();
	for (const double Each : {Location.X, Location.Y, Location.Z})
	{
		if (!(std::fabs(Each) <= MaxTransformMagnitude))
		{
			return false;
		}
	}
	for (const double Each : {Scale.X, Scale.Y, Scale.Z})
	{
		if (!(std::fabs(Each) <= MaxTransformMagnitude) || (Each != 0.0 && std::fabs(Each) < 1.0 / MaxTransformMagnitude))
		{
			return false;
		}
	}
	return true;
}

// The first of the component and those attached under it that would not be workable with the
// component at World; null when all would be.
const USceneComponent* FindUnworkableComponent(const USceneComponent& Component, const FTransform& World)
{
	if (!IsWorkableTransform(World))
	{
		return &Component;
	}
	for (const USceneComponent* Child : Component.GetAttachChildren())
	{
		if (const USceneComponent* Found = Child ? FindUnworkableComponent(*Child, Child->GetRelativeTransform() * World) : nullptr)
		{
			return Found;
		}
	}
	return nullptr;
}

// corvane-editor move LABEL [--location X,Y,Z] [--rotation P,Y,R] [--scale X,Y,Z]: moves an actor
// as a drag in the viewport does; what is not given keeps its value.
class FMoveCommand : public FEditorCommand
{
public:
	FMoveCommand() : FEditorCommand("move", "Move an actor (by label or path) as a drag in the viewport does") {}

	EHostExit Run(FEditorSession*) override
	{
		const std::optional<FVector> Location = Parse("--location", LocationText);
		const std::optional<FVector> Rotation = Parse("--rotation", RotationText);
		const std::optional<FVector> Scale = Parse("--scale", ScaleText);
		if ((!LocationText.empty() && !Location) || (!RotationText.empty() && !Rotation) || (!ScaleText.empty() && !Scale))
		{
			return EHostExit::Usage;
		}
		UWorld* World = GetEditorWorldOrReport(TEXT("move"));
		if (!World)
		{
			return EHostExit::Failed;
		}
		AActor* Actor = FindLevelActorOrReport(FString(Name));
		if (!Actor)
		{
			return EHostExit::Failed;
		}
		if (!Actor->GetRootComponent())
		{
			PrintError(FString::Printf("move: '%s' has no root component and cannot be moved", *Actor->GetActorLabel()));
			return EHostExit::Failed;
		}
		// Refused before the editor ticks, so that a refused move leaves the level as it was.
		if (const USceneComponent* Unworkable = FindUnworkableComponent(*Actor->GetRootComponent(), MovedTransform(*Actor, Location, Rotation, Scale)))
		{
			const AActor* Owner = Unworkable->GetOwner();
			PrintError(FString::Printf("move: that would put '%s' beyond the transforms the editor can work with (locations and scales within %g either way, "
				"no scale nearer to 0 than %g); nothing moved", Owner ? *Owner->GetActorLabel() : *Unworkable->GetName(), MaxTransformMagnitude,
				1.0 / MaxTransformMagnitude));
			return EHostExit::Usage;
		}
		TickEditorLevel(World);
		const FTransform Transform = MovedTransform(*Actor, Location, Rotation, Scale);
		{
			FScopedTransaction Transaction(FText::FromString("Move Actor"));
			Actor->Modify();
			Actor->SetActorTransform(Transform);
		}
		// A drag: the actor is reported while it moves, then once where it was dropped.
		GEngine->BroadcastActorMoving(Actor);
		GEngine->BroadcastActorMoved(Actor);
		TArray<AActor*> Moved = {Actor};
		GEngine->BroadcastActorsMoved(Moved);
		const FVector NewLocation = Actor->GetActorLocation();
		PrintLine(FString::Printf("moved '%s' to %g,%g,%g", *Actor->GetActorLabel(), NewLocation.X, NewLocation.Y, NewLocation.Z));
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("LABEL", Name, "The actor's label or object path")->required();
		Command.add_option("--location", LocationText, "World location X,Y,Z");
		Command.add_option("--rotation", RotationText, "World rotation Pitch,Yaw,Roll in degrees");
		Command.add_option("--scale", ScaleText, "Scale X,Y,Z");
	}

private:
	// The actor's transform with what the command gives replaced.
	static FTransform MovedTransform(const AActor& Actor, const std::optional<FVector>& Location, const std::optional<FVector>& Rotation, const std::optional<FVector>& Scale)
	{
		FTransform Transform = Actor.GetActorTransform();
		if (Location)
		{
			Transform.SetTranslation(*Location);
		}
		if (Rotation)
		{
			Transform.SetRotation(FRotator(Rotation->X, Rotation->Y, Rotation->Z).Quaternion());
		}
		if (Scale)
		{
			Transform.SetScale3D(*Scale);
		}
		return Transform;
	}

	static std::optional<FVector> Parse(const char* Option, const std::string& Text)
	{
		if (Text.empty())
		{
			return std::nullopt;
		}
		std::optional<FVector> Value = ParseTriple(Text);
		if (!Value)
		{
			PrintError(FString::Printf("move: %s takes three numbers separated by commas, not '%s'", Option, Text.c_str()));
		}
		return Value;
	}

	std::string Name;
	std::string LocationText;
	std::string RotationText;
	std::string ScaleText;
};
} // namespace

REGISTER_EDITOR_COMMAND(FMoveCommand)
