#include "Protocols/DMXPacketError.h"

const TCHAR* LexToString(EDMXPacketError Error)
{
	switch (Error)
	{
	case EDMXPacketError::None: return TEXT("none");
	case EDMXPacketError::TooShort: return TEXT("too short");
	case EDMXPacketError::ForeignPacket: return TEXT("not a packet of the protocol");
	case EDMXPacketError::UnsupportedOperation: return TEXT("carries no DMX levels");
	case EDMXPacketError::UnsupportedVersion: return TEXT("unsupported protocol version");
	case EDMXPacketError::BadLength: return TEXT("length field disagrees with the datagram");
	case EDMXPacketError::BadField: return TEXT("field out of range");
	case EDMXPacketError::UnsupportedStartCode: return TEXT("start code is not 0");
	}
	return TEXT("unknown");
}
