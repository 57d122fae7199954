#pragma once

#include "Engine/Engine.h"
#include "Math/Transform.h"
#include "Subsystems/EditorSubsystem.h"

class AActor;
class UActorFactory;
struct FAssetData;

// The engine of an editor run: the engine's subsystems plus the editor's own.
class UEditorEngine : public UEngine
{
	DECLARE_CLASS(UEditorEngine, UEngine)

	// The engine subsystems first, then the editor subsystems.
	void Init() override;
	// The editor subsystems first, then the engine subsystems.
	void PreExit() override;

	// Null before Init, after PreExit, and for a subsystem that declined to be made.
	UEditorSubsystem* GetEditorSubsystemBase(const UClass* SubsystemClass) const;
	template <typename TSubsystemClass>
	TSubsystemClass* GetEditorSubsystem() const
	{
		return Cast<TSubsystemClass>(GetEditorSubsystemBase(TSubsystemClass::StaticClass()));
	}

	// Placing actors in the editor's level (the world layer gives these):
	// The actor factory whose actors are of exactly this class; null when there is none.
	UActorFactory* FindActorFactoryForActorClass(const UClass* InClass) const;
	// Makes an actor with the factory from the asset in the editor's level, at the transform (the
	// identity when none is given) and labelled after the asset. Null when the factory cannot make
	// one from the asset (logged) or there is no level.
	AActor* UseActorFactory(UActorFactory* Factory, const FAssetData& AssetData, const FTransform* ActorTransform,
		EObjectFlags ObjectFlags = RF_Transactional);
	// Puts the actor a little way in front of a camera standing at CameraOrigin and looking along
	// CameraDirection.
	void MoveActorInFrontOfCamera(AActor& InActor, const FVector& InCameraOrigin, const FVector& InCameraDirection);
	// Moves the level viewport's camera back from the actor along its view direction, so that the
	// actor is in view. This editor has one level viewport, which is also the active one.
	void MoveViewportCamerasToActor(AActor& Actor, bool bActiveViewportOnly);

private:
	FSubsystemCollection<UEditorSubsystem> EditorSubsystemCollection;
};

// The editor engine of the process (the same object as GEngine); null when the process runs
// without an editor.
extern UEditorEngine* GEditor;
