#include "IO/DMXInputPort.h"

#include "IO/DMXReceiver.h"

FDMXInputPort::FDMXInputPort(const FDMXInputPortConfig& InConfig, TSharedPtr<FDMXReceiver> InReceiver, FString InRegistrationError)
	: Config(InConfig), Receiver(std::move(InReceiver)), RegistrationError(std::move(InRegistrationError))
{
}

FDMXInputPort::~FDMXInputPort() = default;

uint16 FDMXInputPort::GetBoundPort() const
{
	return Receiver ? Receiver->GetBoundPort() : 0;
}

TArray<FString> FDMXInputPort::GetMulticastInterfaces() const
{
	return Receiver ? Receiver->GetMulticastInterfaces() : TArray<FString>();
}

bool FDMXInputPort::GameThreadGetDMXData(int32 LocalUniverse, TArray<uint8>& OutData) const
{
	const int64 Offset = static_cast<int64>(LocalUniverse) - Config.LocalUniverseStart;
	if (!Receiver || Offset < 0 || Offset >= Config.NumUniverses)
	{
		return false;
	}
	return Receiver->CopyUniverse(static_cast<int32>(Config.ExternUniverseStart + Offset), OutData);
}

FDMXInputPortStatistics FDMXInputPort::GetStatistics() const
{
	return Receiver ? Receiver->GetStatistics() : FDMXInputPortStatistics();
}
