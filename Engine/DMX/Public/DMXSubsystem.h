#pragma once

#include "IO/DMXInputPortReference.h"
#include "Subsystems/EngineSubsystem.h"

// The engine's DMX services: one instance per engine. While it lives, the input ports of the
// DMX protocol settings are open.
class UDMXSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UDMXSubsystem, UEngineSubsystem)

public:
	// The engine's DMX subsystem, or null when no engine runs.
	static UDMXSubsystem* GetDMXSubsystem_Pure();

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// The latest values (512) of a local universe of the referenced input port. DMXData is left
	// as it is when the reference's enabled flag is off, no port has its GUID, the universe is
	// not the port's, or nothing has been received for it yet.
	void GetDMXDataFromInputPort(FDMXInputPortReference InputPort, TArray<uint8>& DMXData, int32 LocalUniverse = 1);

	// The first four bytes as a signed 32-bit integer, least significant byte first. Missing
	// bytes count as zero.
	int32 BytesToInt(const TArray<uint8>& Bytes) const;
};
