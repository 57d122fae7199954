/*
 * Keeps the level editor viewport's camera position and rotation in the editor world's view
 * record. The getters and setters reach that record through GetViewInfo, which looks it up on
 * every call, so reads return zero values and writes do nothing whenever there is no engine,
 * editor subsystem or editor world.
 */
#include "LevelEditorViewport.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Subsystems/UnrealEditorSubsystem.h"

namespace
{
// There is one client for the whole process, and GCurrentLevelEditingViewportClient points at it
// from the start.
FLevelEditorViewportClient GLevelViewport;
} // namespace

FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = &GLevelViewport;

FVector FEditorViewportClient::GetViewLocation() const
{
	const FLevelViewportInfo* View = GetViewInfo();
	return View ? View->CamPosition : FVector::ZeroVector;
}

FRotator FEditorViewportClient::GetViewRotation() const
{
	const FLevelViewportInfo* View = GetViewInfo();
	return View ? View->CamRotation : FRotator::ZeroRotator;
}

void FEditorViewportClient::SetViewLocation(const FVector& NewLocation)
{
	if (FLevelViewportInfo* View = GetViewInfo())
	{
		View->CamPosition = NewLocation;
	}
}

void FEditorViewportClient::SetViewRotation(const FRotator& NewRotation)
{
	if (FLevelViewportInfo* View = GetViewInfo())
	{
		View->CamRotation = NewRotation;
	}
}

FLevelViewportInfo* FLevelEditorViewportClient::GetViewInfo() const
{
	// Any link in this chain may be missing; the lookup stops at the first null, and callers treat
	// null as having no view.
	const UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
	return World ? &World->EditorView : nullptr;
}
