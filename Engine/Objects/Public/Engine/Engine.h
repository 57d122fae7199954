#pragma once

#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/UObjectGlobals.h"

// The engine object. The host makes it in the transient package, sets GEngine, calls Init at
// startup and PreExit before it exits.
class UEngine : public UObject
{
	DECLARE_CLASS(UEngine, UObject)

	// Makes and initializes the engine subsystems.
	virtual void Init();
	// Deinitializes the engine subsystems, the last initialized first.
	virtual void PreExit();

	// Null before Init, after PreExit, and for a subsystem that declined to be made.
	UEngineSubsystem* GetEngineSubsystemBase(const UClass* SubsystemClass) const;
	template <typename TSubsystemClass>
	TSubsystemClass* GetEngineSubsystem() const
	{
		return Cast<TSubsystemClass>(GetEngineSubsystemBase(TSubsystemClass::StaticClass()));
	}

private:
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
};

// The engine of the process; null until the host makes it.
extern UEngine* GEngine;
