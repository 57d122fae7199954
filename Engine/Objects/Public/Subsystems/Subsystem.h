#pragma once

#include "UObject/Object.h"

class FSubsystemCollectionBase;

// An object its owner makes exactly one of, for as long as the owner lives: the owner's
// subsystem collection makes one instance of every concrete subclass of its base type.
class USubsystem : public UObject
{
	DECLARE_CLASS(USubsystem, UObject)

	// Pure, so that the class is abstract while its subclasses are concrete without more ado.
	~USubsystem() override = 0;

	// Asked of the class default object before an instance is made.
	virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }
	// Called once, after the instance is made; Collection.InitializeDependency makes sure the
	// subsystems this one needs are initialized first.
	virtual void Initialize(FSubsystemCollectionBase& Collection) {}
	// Called once, when the owner goes away, in reverse order of initialization.
	virtual void Deinitialize() {}
};
