#include "Engine/Engine.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UEngine)
{
}

UEngine* GEngine = nullptr;

void UEngine::Init()
{
	EngineSubsystemCollection.Initialize(this);
}

void UEngine::PreExit()
{
	EngineSubsystemCollection.Deinitialize();
}

UEngineSubsystem* UEngine::GetEngineSubsystemBase(const UClass* SubsystemClass) const
{
	return static_cast<UEngineSubsystem*>(EngineSubsystemCollection.GetSubsystemInternal(SubsystemClass));
}
