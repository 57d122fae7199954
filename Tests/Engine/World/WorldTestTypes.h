#pragma once

#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/Interface.h"

#include <functional>

// An actor that counts what the world does to it and holds a reference the collector must clear.
class AWorldTestActor : public AActor
{
	DECLARE_CLASS(AWorldTestActor, AActor)

	AWorldTestActor();
	void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override
	{
		++Ticks;
		if (OnTick)
		{
			OnTick();
		}
	}
	bool ShouldTickIfViewportsOnly() const override { return bTickInViewports; }
	void OnConstruction(const FTransform& Transform) override
	{
		++Constructions;
		ConstructedAt = Transform;
	}

	USceneComponent* Root = nullptr;
	AActor* Other = nullptr;
	int32 Ticks = 0;
	int32 Constructions = 0;
	FTransform ConstructedAt;
	bool bTickInViewports = true;
	std::function<void()> OnTick;
};

class UWorldTestComponent : public UActorComponent
{
	DECLARE_CLASS(UWorldTestComponent, UActorComponent)

	UWorldTestComponent();
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override
	{
		++Ticks;
		if (OnTick)
		{
			OnTick();
		}
	}

	int32 Ticks = 0;
	std::function<void()> OnTick;
};

class UWorldTestInterface : public UInterface
{
	DECLARE_CLASS(UWorldTestInterface, UInterface)
};

// A fresh editor world per test in a package of its own; garbage is collected afterwards.
class FWorldTest
{
public:
	FWorldTest();
	~FWorldTest();
	UWorld* World = nullptr;
};
