#include "CorvaneSceneItemActorInterface.h"

#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"

IMPLEMENT_CLASS(UCorvaneSceneItemActorInterface)
{
	Declare.ClassFlags(CLASS_Interface | CLASS_Abstract);
}

namespace
{
// The native side of the object, when its C++ class derives from the interface.
ICorvaneSceneItemActorInterface* Native(UObject* Object)
{
	if (!IsValid(Object) || !Object->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass()))
	{
		return nullptr;
	}
	return dynamic_cast<ICorvaneSceneItemActorInterface*>(Object);
}

bool BoolAnswer(UObject* Object, const char* FunctionName)
{
	bool bValue = false;
	return IsValid(Object) && Object->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass()) &&
		UBlueprintGeneratedClass::FindBoolAnswer(Object->GetClass(), FName(FunctionName), bValue) && bValue;
}
} // namespace


TArray<USceneComponent*> ICorvaneSceneItemActorInterface::Execute_GetCorvaneComponentsToDuplicate(UObject* Object)
{
	if (ICorvaneSceneItemActorInterface* Interface = Native(Object))
	{
		return Interface->GetCorvaneComponentsToDuplicate_Implementation();
	}
	TArray<USceneComponent*> Components;
	const AActor* Actor = Cast<AActor>(Object);
	const TArray<FName>* Names = IsValid(Object) && Object->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass())
		? UBlueprintGeneratedClass::FindComponentListAnswer(Object->GetClass(), "GetCorvaneComponentsToDuplicate")
		: nullptr;
	if (Actor && Names)
	{
		for (const FName& Name : *Names)
		{
			for (UActorComponent* Component : Actor->GetComponents())
			{
				if (Component->GetFName() == Name)
				{
					if (USceneComponent* SceneComponent = Cast<USceneComponent>(Component))
					{
						Components.Add(SceneComponent);
					}
					break;
				}
			}
		}
	}
	return Components;
}

bool ICorvaneSceneItemActorInterface::Execute_NeedCorvaneComponentsToDuplicate(UObject* Object)
{
	ICorvaneSceneItemActorInterface* Interface = Native(Object);
	return Interface ? Interface->NeedCorvaneComponentsToDuplicate_Implementation() : BoolAnswer(Object, "NeedCorvaneComponentsToDuplicate");
}

bool ICorvaneSceneItemActorInterface::Execute_NeedCorvaneDMXData(UObject* Object)
{
	ICorvaneSceneItemActorInterface* Interface = Native(Object);
	return Interface ? Interface->NeedCorvaneDMXData_Implementation() : BoolAnswer(Object, "NeedCorvaneDMXData");
}

bool ICorvaneSceneItemActorInterface::Execute_NeedSetByTable(UObject* Object)
{
	ICorvaneSceneItemActorInterface* Interface = Native(Object);
	return Interface ? Interface->NeedSetByTable_Implementation() : BoolAnswer(Object, "NeedSetByTable");
}

void ICorvaneSceneItemActorInterface::Execute_OnCorvaneComponentsDuplicateBegin(UObject* Object)
{
	if (ICorvaneSceneItemActorInterface* Interface = Native(Object))
	{
		Interface->OnCorvaneComponentsDuplicateBegin_Implementation();
	}
}

void ICorvaneSceneItemActorInterface::Execute_OnCorvaneComponentsDuplicated(UObject* Object, const TArray<USceneComponent*>& InComponents, const FTransform& InRelativeTransform,
	int32 InDuplicateIndex, const USplineComponent* SplineComponent, bool bLastDuplicate, bool bFirstDuplicate, float SplineTime)
{
	if (ICorvaneSceneItemActorInterface* Interface = Native(Object))
	{
		Interface->OnCorvaneComponentsDuplicated_Implementation(InComponents, InRelativeTransform, InDuplicateIndex, SplineComponent, bLastDuplicate, bFirstDuplicate, SplineTime);
	}
}

void ICorvaneSceneItemActorInterface::Execute_OnCorvaneComponentsDuplicateEnd(UObject* Object)
{
	if (ICorvaneSceneItemActorInterface* Interface = Native(Object))
	{
		Interface->OnCorvaneComponentsDuplicateEnd_Implementation();
	}
}

void ICorvaneSceneItemActorInterface::Execute_OnCorvaneDMXData(UObject* Object, int32 InFixtureIndex, int32 InChannelsNum, const TArray<uint8>& InData)
{
	if (ICorvaneSceneItemActorInterface* Interface = Native(Object))
	{
		Interface->OnCorvaneDMXData_Implementation(InFixtureIndex, InChannelsNum, InData);
	}
}
