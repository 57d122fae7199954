#pragma once

#include "HAL/Platform.h"

namespace UE::MovieScene
{
// Names one playing instance of a sequence in a linker's instance registry. The serial tells a
// handle to a destroyed instance from one to the instance that later took its slot.
struct FInstanceHandle
{
	FInstanceHandle() = default;
	FInstanceHandle(uint16 InInstanceID, uint16 InInstanceSerial) : InstanceID(InInstanceID), InstanceSerial(InInstanceSerial) {}

	bool IsValid() const { return InstanceID != InvalidID; }
	friend bool operator==(const FInstanceHandle& A, const FInstanceHandle& B) = default;

	static constexpr uint16 InvalidID = 0xFFFF;
	uint16 InstanceID = InvalidID;
	uint16 InstanceSerial = 0;
};
} // namespace UE::MovieScene
