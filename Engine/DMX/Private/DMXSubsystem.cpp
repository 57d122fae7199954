#include "DMXSubsystem.h"

#include "Engine/Engine.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UDMXSubsystem)
{
}

UDMXSubsystem* UDMXSubsystem::GetDMXSubsystem_Pure()
{
	return GEngine ? GEngine->GetEngineSubsystem<UDMXSubsystem>() : nullptr;
}

int32 UDMXSubsystem::BytesToInt(const TArray<uint8>& Bytes) const
{
	uint32 Value = 0;
	for (int32 Index = 0; Index < 4 && Index < Bytes.Num(); ++Index)
	{
		Value |= static_cast<uint32>(Bytes[Index]) << (8 * Index);
	}
	return static_cast<int32>(Value);
}
