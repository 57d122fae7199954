#include "GameFramework/Actor.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "WorldReflection.h"

IMPLEMENT_CLASS(AActor)
{
	PROPERTY(Tags).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Actor");
	PROPERTY(RootComponent).Flags(CPF_BlueprintVisible | CPF_BlueprintReadOnly).Category("Utilities|Transformation");
	PROPERTY(InstanceComponents);
	PROPERTY(ActorLabel).Flags(CPF_Edit | CPF_EditorOnly).Category("Actor");
	PROPERTY(FolderPath).Flags(CPF_EditorOnly);
	PROPERTY(bIsSpatiallyLoaded).Flags(CPF_Edit).Category("World Partition").DisplayName("Is Spatially Loaded");
}

AActor::AActor() = default;

UWorld* AActor::GetWorld() const
{
	const ULevel* Level = GetLevel();
	return Level ? Level->GetWorld() : nullptr;
}

ULevel* AActor::GetLevel() const
{
	return Cast<ULevel>(GetOuter());
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

void AActor::SetActorLabel(const FString& NewActorLabel, bool bMarkDirty)
{
	// An empty label shows the actor's name, as in the outliner.
	const FString Label = NewActorLabel.TrimStartAndEnd().IsEmpty() ? GetName() : NewActorLabel.TrimStartAndEnd();
	if (Label == ActorLabel)
	{
		return;
	}
	ActorLabel = Label;
	if (bMarkDirty)
	{
		MarkPackageDirty();
	}
}

void AActor::SetFolderPath(const FName& NewFolderPath)
{
	if (NewFolderPath != FolderPath)
	{
		FolderPath = NewFolderPath;
		MarkPackageDirty();
	}
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform();
}

bool AActor::SetActorTransform(const FTransform& NewTransform)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform);
	return true;
}

bool AActor::SetActorLocation(const FVector& NewLocation)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation);
	return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation)
{
	return SetActorRotation(NewRotation.Quaternion());
}

bool AActor::SetActorRotation(const FQuat& NewRotation)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

void AActor::SetActorRelativeLocation(const FVector& NewRelativeLocation)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeLocation(NewRelativeLocation);
	}
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	return ParentActor && AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	const USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
	return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	for (const UActorComponent* Component : OwnedComponents)
	{
		const USceneComponent* Scene = Cast<USceneComponent>(Component);
		if (!Scene)
		{
			continue;
		}
		for (USceneComponent* Child : Scene->GetAttachChildren())
		{
			AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
			if (ChildOwner && ChildOwner != this && Child == ChildOwner->GetRootComponent())
			{
				OutActors.AddUnique(ChildOwner);
			}
		}
	}
}

UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(ComponentClass))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component && Component->GetOwner() == this)
	{
		OwnedComponents.AddUnique(Component);
		FStructuralChanges::Note();
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	FStructuralChanges::Note();
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
	if (!Component || Component->GetOwner() != this)
	{
		return;
	}
	Component->CreationMethod = EComponentCreationMethod::Instance;
	InstanceComponents.AddUnique(Component);
	FStructuralChanges::Note();
}

void AActor::RemoveInstanceComponent(UActorComponent* Component)
{
	InstanceComponents.Remove(Component);
	FStructuralChanges::Note();
}

void AActor::RegisterAllComponents()
{
	TArray<UObject*> Inners;
	GetObjectsWithOuter(this, Inners, false);
	for (UObject* Inner : Inners)
	{
		if (UActorComponent* Component = Cast<UActorComponent>(Inner))
		{
			Component->RegisterComponent();
		}
	}
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (!IsActorBeingDestroyed())
	{
		Tick(DeltaTime);
	}
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (IsActorBeingDestroyed())
	{
		return false;
	}
	if (UWorld* World = GetWorld())
	{
		return World->DestroyActor(this);
	}
	// Not in a level (made directly, in the transient package): it simply goes away.
	bActorIsBeingDestroyed = true;
	Destroyed();
	MarkAsGarbage();
	return true;
}

void AActor::SetIsSpatiallyLoaded(bool bInIsSpatiallyLoaded)
{
	if (bIsSpatiallyLoaded != bInIsSpatiallyLoaded)
	{
		bIsSpatiallyLoaded = bInIsSpatiallyLoaded;
		MarkPackageDirty();
	}
}

UActorComponent* AActor::CreateDefaultSubobject(FName SubobjectName, UClass* ComponentClass)
{
	UActorComponent* Component = static_cast<UActorComponent*>(StaticConstructObject(ComponentClass, this, SubobjectName, GetFlags() & RF_Transient));
	OwnedComponents.AddUnique(Component);
	return Component;
}

void AActor::PostLoad()
{
	Super::PostLoad();
	// Everything inside the actor that is a component is its own; saved references to anything
	// else are dropped.
	OwnedComponents.Reset();
	TArray<UObject*> Inners;
	GetObjectsWithOuter(this, Inners, false);
	for (UObject* Inner : Inners)
	{
		if (UActorComponent* Component = Cast<UActorComponent>(Inner))
		{
			OwnedComponents.Add(Component);
		}
	}
	TArray<UActorComponent*> Instances;
	for (UActorComponent* Component : InstanceComponents)
	{
		if (Component && OwnedComponents.Contains(Component))
		{
			Instances.AddUnique(Component);
		}
	}
	InstanceComponents = std::move(Instances);
	if (RootComponent && RootComponent->GetOuter() != this)
	{
		RootComponent = nullptr;
	}
}

void AActor::AddReferencedObjects(FReferenceVisitor& Visitor)
{
	for (UActorComponent*& Component : OwnedComponents)
	{
		Component = static_cast<UActorComponent*>(Visitor.Visit(Component));
	}
	OwnedComponents.Remove(nullptr);
	InstanceComponents.Remove(nullptr);
}
