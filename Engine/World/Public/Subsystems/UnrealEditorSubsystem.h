#pragma once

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
	// file that cannot be loaded is reported with its path and left as it is; the editor then
	// works on an empty level (false), and the next save keeps the damaged file beside the level.
	bool LoadEditorLevel(const FString& Filename);
	// Writes the level atomically; false (reported) when it cannot be written.
	bool SaveEditorLevel(const FString& Filename);

private:
	void ReplaceEditorWorld(UWorld* NewWorld);

	UWorld* EditorWorld = nullptr;
	FString DamagedLevelFile;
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
