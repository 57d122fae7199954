#pragma once

#include "HAL/Platform.h"

// Why a datagram was not taken as a DMX packet. The parsers check sizes, identifiers and
// versions before they read any other field, so every rejected datagram has one of these.
enum class EDMXPacketError : uint8
{
	None,
	// Shorter than the protocol's fixed header.
	TooShort,
	// The packet identifier is not the protocol's: some other traffic on the port.
	ForeignPacket,
	// A packet of the protocol that carries no DMX levels (polls, synchronization, discovery).
	UnsupportedOperation,
	UnsupportedVersion,
	// A length field disagrees with the datagram or with the layer around it.
	BadLength,
	// A field outside its range: a universe, a priority, a layer's vector or address type.
	BadField,
	// DMX data with a start code other than 0 (per-channel priorities, text, ...).
	UnsupportedStartCode,
};
