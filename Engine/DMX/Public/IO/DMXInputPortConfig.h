#pragma once

#include "CoreMinimal.h"
#include "UObject/Reflection.h"

// One input port as the DMX protocol settings describe it: which protocol to listen to, where,
// and which of the protocol's universes become which local universes.
struct FDMXInputPortConfig
{
	DECLARE_STRUCT(FDMXInputPortConfig)

	FString PortName;
	// "Art-Net" or "sACN".
	FName ProtocolName;
	// The IPv4 address of the network interface to listen on, "0.0.0.0" for every interface,
	// optionally followed by ":port" when the protocol's own port is taken.
	FString DeviceAddress = "0.0.0.0";
	int32 LocalUniverseStart = 1;
	int32 NumUniverses = 10;
	// The protocol's universe that local universe LocalUniverseStart receives.
	int32 ExternUniverseStart = 1;
	FGuid PortGuid;
};
