#include "CorvaneSceneItemDMXComponent.h"

#include "Components/LightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneDMXSubsystem.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneSceneItemActorInterface.h"
#include "CorvaneSceneItemComponent.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneSceneItemDMXComponent)
{
	Declare.ClassConfig("Engine");
}

namespace
{
// Every spawned actor has its scene item component and this one as instance components; a third
// means someone added components of their own.
constexpr int32 SpawnedInstanceComponents = 2;

bool IsAlive(const UActorComponent* Component)
{
	return IsValid(Component) && !Component->IsBeingDestroyed();
}

// The C values at Offset, or nothing when they do not all lie within Values.
TArray<uint8> CutBlock(const TArray<uint8>& Values, int32 Offset, int32 Channels)
{
	if (!ensureMsgf(Offset >= 0 && Channels >= 0 && static_cast<int64>(Offset) + Channels <= Values.Num(), "DMX block of %d channels at %d outside %d values", Channels, Offset, Values.Num()))
	{
		return {};
	}
	return TArray<uint8>(Values.GetData() + Offset, Channels);
}
} // namespace

UCorvaneSceneItemDMXComponent::UCorvaneSceneItemDMXComponent()
{
	bTickInEditor = true;
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

bool UCorvaneSceneItemDMXComponent::ConvertToColor(const TArray<uint8>& Values, int32 Offset, int32 Channels, FLinearColor& OutColor)
{
	if (!ensureMsgf(Values.IsValidIndex(Offset), "DMX colour at %d outside %d values", Offset, Values.Num()))
	{
		return false;
	}
	if (!ensureMsgf(Channels > 0 && Values.IsValidIndex(Offset + Channels - 1), "DMX colour of %d channels at %d outside %d values", Channels, Offset, Values.Num()))
	{
		return false;
	}
	const auto Component = [&Values, Offset](int32 Index) { return Values[Offset + Index] / 255.0f; };
	FLinearColor Color(0.0f, 0.0f, 0.0f, 1.0f);
	switch (Channels)
	{
	case 1:
		Color.R = Color.G = Color.B = Component(0);
		break;
	case 3:
	case 4:
	{
		const float Dimmer = Channels == 4 ? Component(3) : 1.0f;
		Color.R = Component(0) * Dimmer;
		Color.G = Component(1) * Dimmer;
		Color.B = Component(2) * Dimmer;
		break;
	}
	default:
		ensureMsgf(false, "No colour for a fixture of %d DMX channels", Channels);
		return false;
	}
	OutColor = Color;
	return true;
}

void UCorvaneSceneItemDMXComponent::PrefetchTickData() const
{
	PrefetchForTick(EPrefetchStep::OwnData);
	PrefetchForTick(EPrefetchStep::PatchAndComponentList);
}

void UCorvaneSceneItemDMXComponent::PrefetchForTick(EPrefetchStep Step) const
{
	// The owner is found through the outer's class only from the second step on: the first asks
	// for the outer.
	const auto Owner = [this] { return Cast<AActor>(GetOuter()); };
	switch (Step)
	{
	case EPrefetchStep::OwnData:
		FPlatformMisc::Prefetch(this, sizeof(*this));
		FPlatformMisc::Prefetch(GetOuter(), sizeof(AActor));
		ItemComponent.GetHandle().Prefetch();
		FPlatformMisc::Prefetch(DMXCache.GetData(), DMXCache.Num());
		break;
	case EPrefetchStep::PatchAndComponentList:
		// A gone item's memory may be freed already, so its patch is asked for only once the item
		// is known to be alive.
		if (const UCorvaneSceneItemComponent* Item = ItemComponent.Get())
		{
			Item->PrefetchDMXPatch();
		}
		if (const AActor* Actor = Owner())
		{
			FPlatformMisc::Prefetch(Actor->GetComponents().GetData(), Actor->GetComponents().Num() * sizeof(UActorComponent*));
		}
		break;
	case EPrefetchStep::Components:
		if (const AActor* Actor = Owner())
		{
			for (const UActorComponent* Component : Actor->GetComponents())
			{
				FPlatformMisc::Prefetch(Component, sizeof(UActorComponent));
			}
		}
		break;
	}
}

void UCorvaneSceneItemDMXComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);

	++TickCounter;
	const int32 EveryNthTick = GetDefault<UCorvanePluginSettings>()->EditorTickComponentEveryNthTick;
	if (EveryNthTick > 0 && TickCounter % EveryNthTick != 0)
	{
		return;
	}

	UCorvaneDMXSubsystem* Subsystem = UCorvaneDMXSubsystem::Get();
	if (!Subsystem)
	{
		return;
	}
	if (!bRegistered)
	{
		Subsystem->RegisterCVDMXComponent(this);
		bRegistered = true;
	}

	AActor* Owner = GetOwner();
	if (!IsValid(Owner) || Owner->IsActorBeingDestroyed())
	{
		return;
	}
	if (!ItemComponent.IsValid())
	{
		ItemComponent = Owner->FindComponentByClass<UCorvaneSceneItemComponent>();
		if (!ItemComponent.IsValid())
		{
			return;
		}
	}

	if (Owner->GetInstanceComponents().Num() > SpawnedInstanceComponents)
	{
		RemoveForeignComponents(*Owner);
	}

	const UCorvaneSceneItemComponent& Item = *ItemComponent.Get();
	const FCorvanePathFixtureSpline& SplineFixture = Item.GetPathFixtureSpline();
	const FCorvanePathFixtureBase& Patch = SplineFixture.Spline.Points.IsEmpty() ? static_cast<const FCorvanePathFixtureBase&>(Item.GetPathFixture()) : SplineFixture;
	if (!Patch.bEnable)
	{
		return;
	}

	const int32 Channels = Item.GetLibraryFixture().Channels.Num();
	const int32 Blocks = SplineFixture.CountFixtures == 0 ? 1 : SplineFixture.CountFixtures;
	int32 Offset = Patch.Addr - 1;
	// Kept between ticks: the run usually equals the cache, and a fresh array would cost an
	// allocation per fixture per tick for nothing. Ticks run on the game thread only, and none
	// nests inside another before the run has been copied into the cache.
	static TArray<uint8> Values;
	Subsystem->GetDMXData(Patch.Univ, Offset, Channels, Blocks, Values);
	if (Values == DMXCache)
	{
		return;
	}
	DMXCache = Values;
	if (Blocks <= 0)
	{
		return;
	}

	if (Owner->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass()) && ICorvaneSceneItemActorInterface::Execute_NeedCorvaneDMXData(Owner))
	{
		for (int32 Block = 0; Block < Blocks; ++Block)
		{
			ICorvaneSceneItemActorInterface::Execute_OnCorvaneDMXData(Owner, Block, Channels, CutBlock(DMXCache, Offset, Channels));
			Offset += Channels;
		}
		return;
	}
	ApplyToComponents(*Owner, Offset, Channels);
}

void UCorvaneSceneItemDMXComponent::RemoveForeignComponents(AActor& Owner) const
{
	// A copy: destroying a component takes it out of the owner's list.
	const TArray<UActorComponent*> Owned = Owner.GetComponents();
	for (UActorComponent* Component : Owned)
	{
		if (!IsAlive(Component) || Component == this || Component == ItemComponent.Get())
		{
			continue;
		}
		const bool bVisual = Component->IsA(UStaticMeshComponent::StaticClass()) || Component->IsA(ULightComponentBase::StaticClass());
		if (bVisual && !Component->ComponentHasTag(ACorvaneProjectActor::SpawnProjectTag))
		{
			Component->UnregisterComponent();
			Owner.RemoveOwnedComponent(Component);
			Component->DestroyComponent(true);
		}
	}
}

void UCorvaneSceneItemDMXComponent::ApplyToComponents(AActor& Owner, int32 Offset, int32 Channels) const
{
	// With only the two spawned instance components the fixture's own class components carry the
	// light; otherwise the instance components do. Walked in place and by index: colouring adds or
	// removes no component, and a copy would cost an allocation per fixture per tick.
	const TArray<UActorComponent*>& Targets = Owner.GetInstanceComponents().Num() == SpawnedInstanceComponents ? Owner.GetComponents() : Owner.GetInstanceComponents();
	const FName ColorParameter = UCorvanePluginSettings::ColorVectorParameterName;
	for (int32 Index = 0; Index < Targets.Num(); ++Index)
	{
		UActorComponent* Component = Targets[Index];
		// This component and the scene item component are never coloured; telling them apart by
		// address spares reading their classes, which in a big rig means two cache misses.
		if (!Component || Component == this || Component == ItemComponent.Get())
		{
			continue;
		}
		FLinearColor Color;
		ULightComponent* Light = Cast<ULightComponent>(Component);
		if (IsAlive(Light) && ConvertToColor(DMXCache, Offset, Channels, Color))
		{
			Light->SetLightColor(Color, true);
			Offset += Channels;
			continue;
		}
		UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component);
		if (!IsAlive(Mesh))
		{
			continue;
		}
		UMaterialInterface* Material = Mesh->GetMaterial(0);
		if (!Material)
		{
			continue;
		}
		UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Material);
		if (!Instance)
		{
			Instance = Mesh->CreateDynamicMaterialInstance(0, Material);
		}
		if (Instance && ConvertToColor(DMXCache, Offset, Channels, Color))
		{
			Instance->SetVectorParameterByIndex(0, Color);
			Instance->SetVectorParameterValue(ColorParameter, Color);
			Offset += Channels;
		}
	}
}
