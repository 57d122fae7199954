#pragma once

#include "Engine/DeveloperSettings.h"
#include "IO/DMXInputPortConfig.h"

// The DMX settings of the project, read from the Engine config under
// [/Script/DMXProtocol.DMXProtocolSettings]. One input port per line, for example:
//   +InputPortConfigs=(PortName="Desk",ProtocolName="Art-Net",DeviceAddress="0.0.0.0",LocalUniverseStart=0,NumUniverses=4,ExternUniverseStart=0,PortGuid=5E3A8C1D-0B2F-4C7A-9D61-3F0E2A7B8C90)
class UDMXProtocolSettings : public UDeveloperSettings
{
	DECLARE_CLASS(UDMXProtocolSettings, UDeveloperSettings)

public:
	static constexpr const TCHAR* ArtNetProtocolName = TEXT("Art-Net");
	static constexpr const TCHAR* SACNProtocolName = TEXT("sACN");

	TArray<FDMXInputPortConfig> InputPortConfigs;
};
