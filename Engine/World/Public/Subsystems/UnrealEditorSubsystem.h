#pragma once

#include "Misc/Optional.h"
#include "Subsystems/EngineSubsystem.h"

class UWorld;

// The editor's world: made empty at start, loaded from and saved to the level file of the project.
class UUnrealEditorSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UUnrealEditorSubsystem, UEngineSubsystem)

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	UWorld* GetEditorWorld() const { return EditorWorld; }

	// Replaces the editor world by the level in Filename. A missing file gives an empty level. A
	// file that cannot be loaded (damaged, or not a regular file at all: a directory, a named pipe,
	// a device, a link to nothing) is reported with its path and left as it is; the editor then works
	// on an empty level (false), and the next save keeps the damaged file beside the level. Either
	// way FEditorDelegates::OnMapOpened follows.
	bool LoadEditorLevel(const FString& Filename);
	// Writes the level atomically. A level nothing marked modified is written only when it differs
	// from what the file holds (it was loaded from or last saved into Filename): an editor that only
	// looked and ticked leaves the file, and a damaged file it could not load, alone. Then
	// FEditorDelegates::PostSaveWorldWithContext. False (reported) when it cannot be written. While
	// the project is open read-only nothing is written or moved.
	bool SaveEditorLevel(const FString& Filename);

private:
	void ReplaceEditorWorld(UWorld* NewWorld);

	// What the level file holds, as far as this run knows: the saved form of the level when it was
	// loaded from or saved into SavedLevelFile.
	struct FSavedForm
	{
		int64 Size = 0;
		SIZE_T Hash = 0;
		bool operator==(const FSavedForm& Other) const { return Size == Other.Size && Hash == Other.Hash; }
	};
	static TOptional<FSavedForm> MakeSavedForm(UWorld* World);
	static FSavedForm MakeSavedForm(const uint8* Data, int64 Size);
	// Tells the listeners; false when the level or what they keep beside it was not saved.
	bool BroadcastPostSave(const FString& Filename, bool bSaved);

	UWorld* EditorWorld = nullptr;
	FString DamagedLevelFile;
	FString SavedLevelFile;
	TOptional<FSavedForm> SavedForm;
};

// The level file of a project: DIR/Saved/Level.<extension>.
struct FLevelFile
{
	static FString GetLevelFilename(const FString& ProjectDir);
	// The editor world in a level file's bytes, or null (reported with SourcePath and the reason).
	static UWorld* LoadFromMemory(const uint8* Data, int64 Size, const FString& SourcePath);
	// The package every editor level is loaded into.
	static const TCHAR* GetLevelPackageName();
};
