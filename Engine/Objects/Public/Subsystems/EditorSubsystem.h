#pragma once

#include "Subsystems/Subsystem.h"

// A subsystem that lives as long as the editor: one instance per editor engine, made by
// UEditorEngine::Init.
class UEditorSubsystem : public USubsystem
{
	DECLARE_CLASS(UEditorSubsystem, USubsystem)

	~UEditorSubsystem() override = 0;
};
