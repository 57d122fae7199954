#pragma once

#include "CoreMinimal.h"

class UObject;

// What the details panel shows of an object, as JSON: the properties it shows (those marked
// edit), by their reflected names. With bGrouped, grouped by category with display names,
// tooltips, read-only state and edit conditions, followed by the object's buttons.
FString DescribeObject(UObject* Object, bool bGrouped);

// An asset by object path ("/Game/A/B.B") or package path ("/Game/A/B"), loading it when needed;
// a class path ("/Script/Module.Class") gives the class's default object (settings live there).
UObject* ResolveEditableObject(const FString& Path);

// As ResolveEditableObject, or else an actor or component of the level (by object path, actor
// label, or "Label.Component"); null with the reason when there is no such object.
UObject* FindDetailsObject(const FString& Path, FString& OutError);

// As FindDetailsObject; the reason goes to the terminal.
UObject* ResolveEditableObjectOrReport(const FString& Path);
