/*
 * Creates and tears down the subsystems of one outer object. Initialize asks for every subclass of
 * BaseType in path order and builds each native one through InitializeDependency. A subsystem's
 * own Initialize can also call InitializeDependency to get another subsystem built first.
 * Initialized records the order in which setup finished, so Deinitialize can run it backwards
 * before marking every instance as garbage.
 */
#include "Subsystems/Subsystem.h"

#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(USubsystem)
{
}

IMPLEMENT_CLASS(UEngineSubsystem)
{
}

USubsystem::~USubsystem() = default;
UEngineSubsystem::~UEngineSubsystem() = default;

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	// Initialize can run again only after Deinitialize has cleared Outer.
	checkf(Outer == nullptr, "The subsystems of %s are initialized already", *Outer->GetPathName());
	Outer = NewOuter;
	TArray<UClass*> Classes;
	GetDerivedClasses(BaseType, Classes, true);
	for (UClass* Class : Classes)
	{
		// Classes loaded from content would not carry the subsystem's code.
		if (Class->HasAnyClassFlags(CLASS_Native))
		{
			InitializeDependency(Class);
		}
	}
}

void FSubsystemCollectionBase::Deinitialize()
{
	for (int32 Index = Initialized.Num() - 1; Index >= 0; --Index)
	{
		Initialized[Index]->Deinitialize();
	}
	for (USubsystem* Subsystem : Subsystems)
	{
		Subsystem->MarkAsGarbage();
	}
	Subsystems.Reset();
	Initialized.Reset();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(UClass* SubsystemClass)
{
	// Null classes, classes outside BaseType and abstract classes yield null.
	if (!SubsystemClass || !SubsystemClass->IsChildOf(BaseType) || SubsystemClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// An existing instance is returned, so a class reached both from the loop and as a dependency
	// is built only once.
	USubsystem* const* Existing = Subsystems.FindByPredicate([SubsystemClass](const USubsystem* Subsystem) { return Subsystem->GetClass() == SubsystemClass; });
	if (Existing)
	{
		return *Existing;
	}
	// The class default object decides whether this outer gets an instance at all.
	if (!SubsystemClass->GetDefaultObject<USubsystem>()->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	// The subsystem joins Subsystems before its Initialize runs, so a dependency that asks back
	// for this class gets this instance instead of a second one. It joins Initialized only
	// afterwards, so the dependencies it creates come earlier and are torn down later.
	Subsystems.Add(Subsystem);
	Subsystem->Initialize(*this);
	Initialized.Add(Subsystem);
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(const UClass* SubsystemClass) const
{
	// An exact class match wins. Otherwise the result is the first subsystem, in creation order,
	// that derives from the class.
	USubsystem* Found = nullptr;
	for (USubsystem* Subsystem : Subsystems)
	{
		if (Subsystem->GetClass() == SubsystemClass)
		{
			return Subsystem;
		}
		if (!Found && Subsystem->IsA(SubsystemClass))
		{
			Found = Subsystem;
		}
	}
	return Found;
}
