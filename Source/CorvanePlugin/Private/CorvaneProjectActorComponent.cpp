#include "CorvaneProjectActorComponent.h"

#include "Components/SplineComponent.h"
#include "CorvaneProjectActor.h"

IMPLEMENT_STRUCT(FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams)
{
	const FString Category = "CorvaneProjectActorComponent";
	PROPERTY(Actor).Flags(CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(DuplicatedComponents).Flags(CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(FixtureName).Flags(CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(DuplicateIndex).Flags(CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(SplineComponent).Flags(CPF_BlueprintReadOnlyVisible).Category(Category);
}

IMPLEMENT_CLASS(UCorvaneProjectActorComponent)
{
	Declare.ClassConfig("Engine");
}

ACorvaneProjectActor* UCorvaneProjectActorComponent::K2_GetCorvaneProjectActor() const
{
	return Cast<ACorvaneProjectActor>(GetOwner());
}
