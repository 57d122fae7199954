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

#include <array>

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

// A channel value v is the colour component v / 255.
float ChannelFraction(uint8 Value)
{
	return Value / 255.0f;
}

// The channel values a block colours with: red, green and blue, scaled by the dimmer, which is
// full for fixtures that have none.
struct FColorChannels
{
	uint8 R = 0;
	uint8 G = 0;
	uint8 B = 0;
	uint8 Dimmer = 255;
};

// One channel is grey, three are red, green and blue, a fourth dims them. False, with an ensure,
// for any other channel count or a block outside the values.
bool ReadColorChannels(const TArray<uint8>& Values, int32 Offset, int32 Channels, FColorChannels& OutColor)
{
	if (!ensureMsgf(Values.IsValidIndex(Offset), "DMX colour at %d outside %d values", Offset, Values.Num()))
	{
		return false;
	}
	if (!ensureMsgf(Channels > 0 && Values.IsValidIndex(Offset + Channels - 1), "DMX colour of %d channels at %d outside %d values", Channels, Offset, Values.Num()))
	{
		return false;
	}
	const uint8* Block = Values.GetData() + Offset;
	switch (Channels)
	{
	case 1:
		OutColor = {Block[0], Block[0], Block[0]};
		return true;
	case 3:
		OutColor = {Block[0], Block[1], Block[2]};
		return true;
	case 4:
		OutColor = {Block[0], Block[1], Block[2], Block[3]};
		return true;
	default:
		ensureMsgf(false, "No colour for a fixture of %d DMX channels", Channels);
		return false;
	}
}

// The 8-bit sRGB byte a light stores for every channel value under every dimmer value, worked out
// once through the engine's own conversion, so that a rig's tick colours its lights without a
// pow per component. A full dimmer is what fixtures without one get.
class FSRGBTable
{
public:
	// Built on first use; the language makes that safe from any thread.
	static const FSRGBTable& Get()
	{
		static const FSRGBTable Table;
		return Table;
	}

	uint8 Encode(uint8 Value, uint8 Dimmer) const { return Bytes[Dimmer][Value]; }

private:
	FSRGBTable()
	{
		for (int32 Dimmer = 0; Dimmer < 256; ++Dimmer)
		{
			for (int32 Value = 0; Value < 256; ++Value)
			{
				const float Linear = ChannelFraction(static_cast<uint8>(Value)) * ChannelFraction(static_cast<uint8>(Dimmer));
				Bytes[Dimmer][Value] = FLinearColor(Linear, 0.0f, 0.0f).ToFColorSRGB().R;
			}
		}
	}

	std::array<std::array<uint8, 256>, 256> Bytes;
};
} // namespace

UCorvaneSceneItemDMXComponent::UCorvaneSceneItemDMXComponent()
{
	bTickInEditor = true;
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

bool UCorvaneSceneItemDMXComponent::ConvertToColor(const TArray<uint8>& Values, int32 Offset, int32 Channels, FLinearColor& OutColor)
{
	FColorChannels Color;
	if (!ReadColorChannels(Values, Offset, Channels, Color))
	{
		return false;
	}
	const float Dimmer = ChannelFraction(Color.Dimmer);
	OutColor = FLinearColor(ChannelFraction(Color.R) * Dimmer, ChannelFraction(Color.G) * Dimmer, ChannelFraction(Color.B) * Dimmer, 1.0f);
	return true;
}

bool UCorvaneSceneItemDMXComponent::ConvertToLightColor(const TArray<uint8>& Values, int32 Offset, int32 Channels, FColor& OutColor)
{
	FColorChannels Color;
	if (!ReadColorChannels(Values, Offset, Channels, Color))
	{
		return false;
	}
	const FSRGBTable& Table = FSRGBTable::Get();
	OutColor = FColor(Table.Encode(Color.R, Color.Dimmer), Table.Encode(Color.G, Color.Dimmer), Table.Encode(Color.B, Color.Dimmer), 255);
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
		ULightComponent* Light = Cast<ULightComponent>(Component);
		FColor LightColor;
		if (IsAlive(Light) && ConvertToLightColor(DMXCache, Offset, Channels, LightColor))
		{
			Light->SetLightFColor(LightColor);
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
		FLinearColor Color;
		if (Instance && ConvertToColor(DMXCache, Offset, Channels, Color))
		{
			Instance->SetVectorParameterByIndex(0, Color);
			Instance->SetVectorParameterValue(ColorParameter, Color);
			Offset += Channels;
		}
	}
}
