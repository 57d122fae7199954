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

	~FDMXPortManager();

private:
	FDMXPortManager() = default;

	TArray<TSharedRef<FDMXInputPort>> InputPorts;
};
