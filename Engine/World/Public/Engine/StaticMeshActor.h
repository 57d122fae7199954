#pragma once

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"

class AStaticMeshActor : public AActor
{
	DECLARE_CLASS(AStaticMeshActor, AActor)

	AStaticMeshActor();
	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

	UStaticMeshComponent* StaticMeshComponent = nullptr;
};

class ASkeletalMeshActor : public AActor
{
	DECLARE_CLASS(ASkeletalMeshActor, AActor)

	ASkeletalMeshActor();
	USkeletalMeshComponent* GetSkeletalMeshComponent() const { return SkeletalMeshComponent; }

	USkeletalMeshComponent* SkeletalMeshComponent = nullptr;
};
