#pragma once

#include "Subsystems/Subsystem.h"

// The subsystems of one owner: an instance of every concrete native subclass of the base type
// whose default object agrees to be made, initialized in order of class path (dependencies
// first) and deinitialized in reverse. The instances live inside the owner.
class FSubsystemCollectionBase
{
public:
	FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
	FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;

	void Initialize(UObject* NewOuter);
	// Deinitializes the subsystems and lets them go (they are garbage afterwards).
	void Deinitialize();

	// For a subsystem's Initialize: makes sure the subsystem of that class is initialized before
	// the caller goes on. Null when the collection makes no subsystem of that class.
	USubsystem* InitializeDependency(UClass* SubsystemClass);

	// The subsystem of exactly that class, else the first one made of a subclass of it; or null.
	USubsystem* GetSubsystemInternal(const UClass* SubsystemClass) const;

protected:
	explicit FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType) {}

private:
	UClass* BaseType;
	UObject* Outer = nullptr;
	// In order of creation: a subsystem is found while its own Initialize still runs, so
	// subsystems that name each other as dependencies do not recurse.
	TArray<USubsystem*> Subsystems;
	// In order of finished initialization, dependencies before the subsystems that need them.
	TArray<USubsystem*> Initialized;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}
};
