#pragma once

#include "Misc/Guid.h"

// Names an input port by its GUID, with the enabled flag of whoever holds the reference.
struct FDMXInputPortReference
{
	FDMXInputPortReference() = default;
	FDMXInputPortReference(const FGuid& InPortGuid, bool bIsEnabledFlag) : PortGuid(InPortGuid), bEnabledFlag(bIsEnabledFlag) {}

	const FGuid& GetPortGuid() const { return PortGuid; }
	bool IsEnabledFlagSet() const { return bEnabledFlag; }

private:
	FGuid PortGuid;
	bool bEnabledFlag = true;
};
