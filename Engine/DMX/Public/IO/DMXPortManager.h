#pragma once

#include "IO/DMXInputPort.h"

// Holds the input ports of the process, made from the DMX protocol settings.
class FDMXPortManager
{
public:
	static FDMXPortManager& Get();

	// Closes the current ports and makes one port per input port configuration of the settings,
	// in their order. A configuration without a GUID gets a new one.
	void UpdateFromProtocolSettings();
	// Closes every port (their receiver threads end before this returns).
	void ClearInputPorts();

	const TArray<TSharedRef<FDMXInputPort>>& GetInputPorts() const { return InputPorts; }
	TSharedPtr<FDMXInputPort> FindInputPortByGuid(const FGuid& PortGuid) const;

	// The receive buffer each port's socket asks the system for, from the next update on; 0 for
	// the default (a second of 1,000 universes at 44 frames a second). A small one loses datagrams
	// sooner under a burst, which is how a test makes the system drop some.
	void SetSocketReceiveBufferBytes(int32 Bytes) { SocketReceiveBufferBytes = Bytes; }

	~FDMXPortManager();

private:
	FDMXPortManager() = default;

	TArray<TSharedRef<FDMXInputPort>> InputPorts;
	int32 SocketReceiveBufferBytes = 0;
};
