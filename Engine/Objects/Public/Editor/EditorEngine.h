#pragma once

#include "Engine/Engine.h"
#include "Subsystems/EditorSubsystem.h"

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

private:
	FSubsystemCollection<UEditorSubsystem> EditorSubsystemCollection;
};

// The editor engine of the process (the same object as GEngine); null when the process runs
// without an editor.
extern UEditorEngine* GEditor;
