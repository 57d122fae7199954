#pragma once

#include "Subsystems/EngineSubsystem.h"

// The engine's DMX services: one instance per engine.
class UDMXSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UDMXSubsystem, UEngineSubsystem)

public:
	// The engine's DMX subsystem, or null when no engine runs.
	static UDMXSubsystem* GetDMXSubsystem_Pure();

	// The first four bytes as a signed 32-bit integer, least significant byte first. Missing
	// bytes count as zero.
	int32 BytesToInt(const TArray<uint8>& Bytes) const;
};
