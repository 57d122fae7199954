#pragma once

#include "CoreMinimal.h"
#include "Misc/FilePath.h"
#include "UObject/UObjectGlobals.h"

#include <functional>

class UFactory;

namespace CorvaneFactoryImport
{
// The frame every import of the plugin's factories runs in: the pre-import notice, the file the
// engine is importing (the passed text is not used), the factory's own work, and for an object
// made the post-import notice. The object made, or null.
UObject* Run(UFactory* Factory, UClass* InClass, UObject* InParent, FName InName, const TCHAR* Type,
	const std::function<UObject*(const FFilePath& FilePath)>& MakeObject);

// The object as T when it is a live T.
template <typename T>
T* AsLive(UObject* Object)
{
	return IsValid(Object) ? Cast<T>(Object) : nullptr;
}

// The stored source file as the reimport list: replaced by it when the file exists, else left.
void ReportSourceFile(const FFilePath& Source, TArray<FString>& OutFilenames);
// The first new path, when there is one, becomes the stored source.
void StoreFirstPath(FFilePath& Source, const TArray<FString>& NewReimportPaths);
} // namespace CorvaneFactoryImport
