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

#include <algorithm>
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

// One channel is grey, three are red, green and blue, a fourth dims them.
FColorChannels ColorChannelsOf(const uint8* Block, int32 Channels)
{
	switch (Channels)
	{
	case 1:
		return {Block[0], Block[0], Block[0]};
	case 3:
		return {Block[0], Block[1], Block[2]};
	default:
		return {Block[0], Block[1], Block[2], Block[3]};
	}
}

// Whether a block of Channels values at Offset can be coloured: inside the values and of 1, 3 or 4
// channels. False with an ensure otherwise.
bool CanColor(const TArray<uint8>& Values, int32 Offset, int32 Channels)
{
	if (!ensureMsgf(Values.IsValidIndex(Offset), "DMX colour at %d outside %d values", Offset, Values.Num()))
	{
		return false;
	}
	if (!ensureMsgf(Channels > 0 && Values.IsValidIndex(Offset + Channels - 1), "DMX colour of %d channels at %d outside %d values", Channels, Offset, Values.Num()))
	{
		return false;
	}
	return ensureMsgf(Channels == 1 || Channels == 3 || Channels == 4, "No colour for a fixture of %d DMX channels", Channels);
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
	if (!CanColor(Values, Offset, Channels))
	{
		return false;
	}
	OutColor = BlockColor(Values.GetData() + Offset, Channels);
	return true;
}

FLinearColor UCorvaneSceneItemDMXComponent::BlockColor(const uint8* Block, int32 Channels)
{
	const FColorChannels Color = ColorChannelsOf(Block, Channels);
	const float Dimmer = ChannelFraction(Color.Dimmer);
	return FLinearColor(ChannelFraction(Color.R) * Dimmer, ChannelFraction(Color.G) * Dimmer, ChannelFraction(Color.B) * Dimmer, 1.0f);
}

bool UCorvaneSceneItemDMXComponent::ConvertToLightColor(const TArray<uint8>& Values, int32 Offset, int32 Channels, FColor& OutColor)
{
	if (!CanColor(Values, Offset, Channels))
	{
		return false;
	}
	OutColor = BlockLightColor(Values.GetData() + Offset, Channels);
	return true;
}

FColor UCorvaneSceneItemDMXComponent::BlockLightColor(const uint8* Block, int32 Channels)
{
	const FColorChannels Color = ColorChannelsOf(Block, Channels);
	const FSRGBTable& Table = FSRGBTable::Get();
	return FColor(Table.Encode(Color.R, Color.Dimmer), Table.Encode(Color.G, Color.Dimmer), Table.Encode(Color.B, Color.Dimmer), 255);
}

void UCorvaneSceneItemDMXComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	UCorvaneDMXSubsystem* Subsystem = UCorvaneDMXSubsystem::Get();
	if (Subsystem && Subsystem->TickMirroredComponent(*this))
	{
		return;
	}
	TickFixture();
}

FComponentTickBatch* UCorvaneSceneItemDMXComponent::GetTickBatch() const
{
	UCorvaneDMXSubsystem* Subsystem = UCorvaneDMXSubsystem::Get();
	return Subsystem ? Subsystem->GetFixtureTickBatch() : nullptr;
}

void UCorvaneSceneItemDMXComponent::TickFixture()
{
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
		if (IsForeign(Component, ItemComponent.Get()))
		{
			Component->UnregisterComponent();
			Owner.RemoveOwnedComponent(Component);
			Component->DestroyComponent(true);
		}
	}
}

bool UCorvaneSceneItemDMXComponent::HasForeignComponents(const AActor& Owner, const UCorvaneSceneItemComponent* Item) const
{
	return Owner.GetInstanceComponents().Num() > SpawnedInstanceComponents
		&& std::any_of(Owner.GetComponents().begin(), Owner.GetComponents().end(), [this, Item](const UActorComponent* Component) { return IsForeign(Component, Item); });
}

bool UCorvaneSceneItemDMXComponent::IsForeign(const UActorComponent* Component, const UCorvaneSceneItemComponent* Item) const
{
	if (!IsAlive(Component) || Component == this || Component == Item)
	{
		return false;
	}
	const bool bVisual = Component->IsA(UStaticMeshComponent::StaticClass()) || Component->IsA(ULightComponentBase::StaticClass());
	return bVisual && !Component->ComponentHasTag(ACorvaneProjectActor::SpawnProjectTag);
}

const TArray<UActorComponent*>& UCorvaneSceneItemDMXComponent::ColorTargetsOf(const AActor& Owner)
{
	return Owner.GetInstanceComponents().Num() == SpawnedInstanceComponents ? Owner.GetComponents() : Owner.GetInstanceComponents();
}

void UCorvaneSceneItemDMXComponent::ApplyToComponents(AActor& Owner, int32 Offset, int32 Channels) const
{
	// Walked in place and by index: colouring adds or removes no component, and a copy would cost
	// an allocation per fixture per tick.
	const TArray<UActorComponent*>& Targets = ColorTargetsOf(Owner);
	const FName ColorParameter = UCorvanePluginSettings::ColorVectorParameterName;
	for (int32 Index = 0; Index < Targets.Num(); ++Index)
	{
		UActorComponent* Component = Targets[Index];
		// This component and the scene item component are never coloured.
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
