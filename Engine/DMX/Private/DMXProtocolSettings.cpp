#include "DMXProtocolSettings.h"

// The settings keep the section name projects already use for them, though they are built into
// this library rather than a protocol module of their own.
#undef CORVANE_MODULE_NAME
#define CORVANE_MODULE_NAME "DMXProtocol"

IMPLEMENT_STRUCT(FDMXInputPortConfig)
{
	PROPERTY(PortName).Flags(CPF_Edit).Category("Port Config");
	PROPERTY(ProtocolName).Flags(CPF_Edit).Category("Port Config");
	PROPERTY(DeviceAddress).Flags(CPF_Edit).Category("Port Config").DisplayName("Network Interface Card IP Address");
	PROPERTY(LocalUniverseStart).Flags(CPF_Edit).Category("Port Config");
	PROPERTY(NumUniverses).Flags(CPF_Edit).Category("Port Config").DisplayName("Amount of Universes");
	PROPERTY(ExternUniverseStart).Flags(CPF_Edit).Category("Port Config");
	PROPERTY(PortGuid).Flags(CPF_Edit | CPF_EditConst).Category("Port Config");
}

IMPLEMENT_CLASS(UDMXProtocolSettings)
{
	Declare.ClassConfig("Engine");
	Declare.ClassDisplayName("DMX");
	PROPERTY(InputPortConfigs).Flags(CPF_Edit | CPF_Config).Category("IO").DisplayName("Input Ports");
}
