#pragma once

#include "CoreMinimal.h"

class AActor;
class UObject;
class UWorld;

// The level the editor has open, or null (said on the terminal, after "Command: ").
UWorld* GetEditorWorldOrReport(const TCHAR* Command);

// One editor tick of the level, as the open editor runs between two actions of its user; actors
// that listen to the editor's events bind to them in their tick.
void TickEditorLevel(UWorld* World);

// An actor of the editor level by its object path or its label; with bComponents also a component
// by its object path or as "Label.Component". Null when nothing matches or a label is carried by
// several actors; OutReason then says why when there is more to say than "no such object" (the
// candidates' paths, or the components of an actor that has no such component).
UObject* FindLevelObject(const FString& Name, bool bComponents, FString& OutReason);

// As FindLevelObject for actors only; a name that matches nothing is reported too.
AActor* FindLevelActorOrReport(const FString& Name);
