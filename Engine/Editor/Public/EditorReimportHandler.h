#pragma once

#include "CoreMinimal.h"

class UObject;

namespace EReimportResult
{
enum Type
{
	Failed,
	Succeeded,
	Cancelled,
};
} // namespace EReimportResult

// Reads an asset's source file again into the asset. A handler registers itself with the reimport
// manager when it is made and leaves it when it is destroyed.
class FReimportHandler
{
public:
	FReimportHandler();
	virtual ~FReimportHandler();
	FReimportHandler(const FReimportHandler&) = delete;
	FReimportHandler& operator=(const FReimportHandler&) = delete;

	// Whether this handler reimports the object; OutFilenames gets its source files when it does.
	virtual bool CanReimport(UObject* Obj, TArray<FString>& OutFilenames) = 0;
	// Stores new source files in the object.
	virtual void SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths) = 0;
	virtual EReimportResult::Type Reimport(UObject* Obj) = 0;
	virtual EReimportResult::Type Reimport(UObject* Obj, int32 SourceFileIndex) { return Reimport(Obj); }
	// Handlers of higher priority are asked first.
	virtual int32 GetPriority() const { return 0; }
};

// The editor's reimport command.
class FReimportManager
{
public:
	static FReimportManager* Instance();

	void RegisterHandler(FReimportHandler& InHandler);
	void UnregisterHandler(FReimportHandler& InHandler);

	// Whether a handler reimports the object.
	bool CanReimport(UObject* Obj) const;

	// Reimports the object with the first handler (by priority) that can, or the one specified.
	// PreferredReimportFile, when given, becomes the source; otherwise a source file that is missing
	// (or, with bForceNewFile, any) is replaced by a file the user picks when
	// bAskForNewFileIfMissing, and without one nothing is reimported.
	// A successful reimport leaves the package dirty; a failed one leaves it as it was. True on
	// success.
	bool Reimport(UObject* Obj, bool bAskForNewFileIfMissing = false, bool bShowNotification = true, FString PreferredReimportFile = FString(),
		FReimportHandler* SpecifiedReimportHandler = nullptr, int32 SourceFileIndex = INDEX_NONE, bool bForceNewFile = false, bool bAutomated = false,
		bool bForceShowDialog = false);

	// Asks the user for a new source file of the object; InOutFilenames gets it.
	void GetNewReimportPath(UObject* Obj, TArray<FString>& InOutFilenames, int32 SourceFileIndex = INDEX_NONE);

private:
	FReimportManager() = default;
	FReimportHandler* FindHandler(UObject* Obj, TArray<FString>& OutFilenames) const;

	TArray<FReimportHandler*> Handlers;
};
