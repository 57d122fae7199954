/*
 * Registers the test classes' reflected properties and flags, and gives each test a fresh editor
 * world whose package is collected as garbage afterwards.
 */
#include "WorldTestTypes.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(AWorldTestActor)
{
	PROPERTY(Root);
	PROPERTY(Other);
	// Transient, so Ticks is not saved.
	PROPERTY(Ticks).Flags(CPF_Transient);
}

IMPLEMENT_CLASS(UWorldTestComponent)
{
}

IMPLEMENT_CLASS(UWorldTestInterface)
{
	Declare.ClassFlags(CLASS_Interface | CLASS_Abstract);
}

AWorldTestActor::AWorldTestActor()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>("Root");
	RootComponent = Root;
}

UWorldTestComponent::UWorldTestComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

FWorldTest::FWorldTest()
{
	ProcessNewlyLoadedUObjects();
	// Counter gives each world's package a unique name.
	static int32 Counter = 0;
	World = UWorld::CreateWorld(EWorldType::Editor, FString::Printf("/Temp/WorldTest_%d", Counter++), "Level");
}

FWorldTest::~FWorldTest()
{
	World->GetPackage()->MarkAsGarbage();
	CollectGarbage();
}
