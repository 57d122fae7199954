#pragma once

#include "CoreMinimal.h"

class AActor;
class UPackage;

struct FContentActorClass
{
	// Gives a newly spawned actor the components of the content classes it is an instance of,
	// base classes first.
	static void ConstructComponents(AActor* Actor);
	// Reads a content class's data file into its package; null (reported) when the file is not a
	// valid description.
	static UPackage* LoadPackage(const FString& LongPackageName, const FString& Filename);
};
