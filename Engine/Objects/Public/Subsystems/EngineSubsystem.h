#pragma once

#include "Subsystems/Subsystem.h"

// A subsystem that lives as long as the engine: one instance per engine, made by UEngine::Init.
class UEngineSubsystem : public USubsystem
{
	DECLARE_CLASS(UEngineSubsystem, USubsystem)

	~UEngineSubsystem() override = 0;
};
