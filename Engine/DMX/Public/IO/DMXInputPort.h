#pragma once

#include "CoreMinimal.h"
#include "IO/DMXInputPortConfig.h"

class FDMXReceiver;

// What an input port's receiver has seen since it opened. Ports that listen to the same
// protocol on the same address share one receiver and so share these figures.
struct FDMXInputPortStatistics
{
	// Every datagram read from the socket.
	uint64 PacketsReceived = 0;
	// Datagrams that changed nothing: malformed, foreign, out of sequence, for a universe no port
	// listens to, or from a source beyond what an sACN universe takes.
	uint64 PacketsDropped = 0;
	// sACN: of the dropped, those from a new source while their universe already had as many
	// sources as it takes (FDMXSACNUniverse::MaxSources).
	uint64 PacketsFromExcessSources = 0;
	// Datagrams the system threw away before the receiver could read them (its receive buffer was
	// full); not among the received. Known once the next datagram has been read.
	uint64 PacketsLost = 0;
	// Universes for which values have arrived.
	int32 UniversesSeen = 0;
	// CPU time the receiver thread has used.
	double ReceiverThreadCPUSeconds = 0.0;
};

// An input port made from a configuration. It is registered (receiving) when its configuration
// was sound and its socket opened; otherwise GetRegistrationError tells why not.
class FDMXInputPort
{
public:
	FDMXInputPort(const FDMXInputPortConfig& InConfig, TSharedPtr<FDMXReceiver> InReceiver, FString InRegistrationError);
	~FDMXInputPort();

	const FDMXInputPortConfig& GetPortConfig() const { return Config; }
	const FGuid& GetPortGuid() const { return Config.PortGuid; }
	const FString& GetPortName() const { return Config.PortName; }
	FName GetProtocolName() const { return Config.ProtocolName; }

	bool IsRegistered() const { return Receiver != nullptr; }
	const FString& GetRegistrationError() const { return RegistrationError; }
	// The UDP port the receiver listens on (the one the system chose when the configuration asked
	// for port 0); 0 when not registered.
	uint16 GetBoundPort() const;
	// sACN: the network interfaces on which the port joined its universes' multicast groups.
	TArray<FString> GetMulticastInterfaces() const;

	// The latest values (512) of a local universe of this port. False, with OutData untouched,
	// for a universe outside the port or one that nothing has been received for.
	bool GameThreadGetDMXData(int32 LocalUniverse, TArray<uint8>& OutData) const;

	FDMXInputPortStatistics GetStatistics() const;

private:
	FDMXInputPortConfig Config;
	TSharedPtr<FDMXReceiver> Receiver;
	FString RegistrationError;
};
