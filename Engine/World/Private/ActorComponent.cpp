#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "WorldReflection.h"

IMPLEMENT_ENUM(EComponentCreationMethod, COMPONENT_CREATION_METHOD_ENUMERATORS)

IMPLEMENT_CLASS(UActorComponent)
{
	PROPERTY(ComponentTags).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Tags");
	PROPERTY(CreationMethod);
}

UActorComponent::UActorComponent() = default;

AActor* UActorComponent::GetOwner() const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (AActor* Actor = Cast<AActor>(Outer))
		{
			return Actor;
		}
	}
	return nullptr;
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered || IsBeingDestroyed())
	{
		return;
	}
	// A component registered with an actor belongs to it, whoever made it.
	if (AActor* Owner = GetOwner())
	{
		Owner->AddOwnedComponent(this);
	}
	bRegistered = true;
	FStructuralChanges::Note();
	OnRegister();
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	bRegistered = false;
	FStructuralChanges::Note();
	OnUnregister();
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (IsBeingDestroyed())
	{
		return;
	}
	bIsBeingDestroyed = true;
	UnregisterComponent();
	OnComponentDestroyed(false);
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveInstanceComponent(this);
		Owner->RemoveOwnedComponent(this);
		if (Owner->GetRootComponent() == this)
		{
			Owner->SetRootComponent(nullptr);
		}
	}
	MarkAsGarbage();
}

void UActorComponent::PostDuplicate(bool bDuplicateForPIE)
{
	bRegistered = false;
	bIsBeingDestroyed = false;
}
