#include "CorvaneDMXFixtureArrays.h"

#include "Components/LightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneDMXSubsystem.h"
#include "CorvanePluginSettings.h"
#include "CorvaneSceneItemActorInterface.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformMisc.h"
#include "Materials/MaterialInstanceDynamic.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32 UniverseSize = UCorvaneDMXSubsystem::DMXDataSize;

bool IsAlive(const UActorComponent* Component)
{
	return IsValid(Component) && !Component->IsBeingDestroyed();
}

bool CanColor(int32 Channels)
{
	return Channels == 1 || Channels == 3 || Channels == 4;
}
} // namespace

void FCorvaneDMXFixtureArrays::SetEnabled(bool bInEnabled)
{
	if (bInEnabled == bEnabled)
	{
		return;
	}
	if (!bInEnabled && !bWrittenBack)
	{
		WriteBack();
	}
	bEnabled = bInEnabled;
	bRegistryGrew = true;
	// The worlds ask their components again who ticks them.
	FStructuralChanges::Note();
}

bool FCorvaneDMXFixtureArrays::IsStale() const
{
	return bRegistryGrew || BuiltAt != FStructuralChanges::Count();
}

void FCorvaneDMXFixtureArrays::TickBatch(UWorld& World, float, ELevelTick)
{
	if (!Worlds.Contains(&World))
	{
		Worlds.Add(&World);
		bRegistryGrew = true;
	}
	RunPass([this, &World] {
		if (const TArray<int32>* Order = Mirror.WorldOrders.Find(&World))
		{
			for (const int32 Index : *Order)
			{
				TickFixture(Index);
			}
		}
	});
}

void FCorvaneDMXFixtureArrays::TickRegistry()
{
	RunPass([this] {
		for (const int32 Index : Mirror.RegistryOrder)
		{
			if (Mirror.Fixtures[Index].bPlayerTicks)
			{
				TickFixture(Index);
			}
		}
	});
}

bool FCorvaneDMXFixtureArrays::TickComponent(UCorvaneSceneItemDMXComponent& Component)
{
	if (bInPass)
	{
		// A tick inside a pass (an actor's event ticking another fixture): from here on the
		// components hold their own state, and this one ticks by itself.
		if (!bWrittenBack)
		{
			WriteBack();
		}
		return false;
	}
	if (IsStale())
	{
		Rebuild();
	}
	const int32* Index = Mirror.FixtureIndices.Find(&Component);
	if (!Index)
	{
		return false;
	}
	RunPass([this, Index = *Index] { TickFixture(Index); });
	return true;
}

template <typename TBody>
void FCorvaneDMXFixtureArrays::RunPass(TBody Body)
{
	if (IsStale())
	{
		Rebuild();
	}
	bInPass = true;
	++Pass;
	EveryNthTick = GetDefault<UCorvanePluginSettings>()->EditorTickComponentEveryNthTick;
	PassInputPort = UCorvaneDMXSubsystem::ChooseInputPort();
	Body();
	bInPass = false;
}

void FCorvaneDMXFixtureArrays::Rebuild()
{
	if (!bWrittenBack)
	{
		WriteBack();
	}
	Subsystem.PruneTickList();
	Mirror = FMirror();

	for (const TWeakObjectPtr<UCorvaneSceneItemDMXComponent>& Entry : Subsystem.TickList)
	{
		if (UCorvaneSceneItemDMXComponent* Component = Entry.Get())
		{
			Mirror.RegistryOrder.Add(AddFixture(*Component));
		}
	}
	Worlds.RemoveAll([](const TWeakObjectPtr<UWorld>& World) { return !World.IsValid(); });
	for (const TWeakObjectPtr<UWorld>& WorldEntry : Worlds)
	{
		UWorld& World = *WorldEntry.Get();
		TArray<int32>& Order = Mirror.WorldOrders.Add(&World);
		if (!IsValid(World.PersistentLevel))
		{
			continue;
		}
		for (const AActor* Actor : World.PersistentLevel->GetActors())
		{
			if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
			{
				continue;
			}
			for (UActorComponent* Component : Actor->GetComponents())
			{
				UCorvaneSceneItemDMXComponent* DMXComponent = Cast<UCorvaneSceneItemDMXComponent>(Component);
				if (DMXComponent && World.ShouldTickComponent(*DMXComponent, LEVELTICK_All))
				{
					Order.Add(AddFixture(*DMXComponent));
				}
			}
		}
	}
	bWrittenBack = false;
	bRegistryGrew = false;
	BuiltAt = FStructuralChanges::Count();
}

void FCorvaneDMXFixtureArrays::WriteBack()
{
	for (int32 Index = 0; Index < Mirror.Fixtures.Num(); ++Index)
	{
		const FFixture& Fixture = Mirror.Fixtures[Index];
		UCorvaneSceneItemDMXComponent* Component = Mirror.FixtureComponents[Index].Get();
		if (Fixture.Kind == EKind::Itself || !Component)
		{
			continue;
		}
		Component->TickCounter = Fixture.TickCounter;
		Component->bRegistered = Fixture.bRegistered;
		if (!Fixture.bCached)
		{
			continue;
		}
		Component->DMXCache.SetNum(Fixture.RunLength);
		for (int32 Universe = 0; Universe < Fixture.UniverseCount; ++Universe)
		{
			const int32 Start = Universe * UniverseSize;
			std::memcpy(Component->DMXCache.GetData() + Start, SnapshotValues(Mirror.CachedSnapshots[Fixture.FirstUniverse + Universe]),
				static_cast<size_t>(std::min(UniverseSize, Fixture.RunLength - Start)));
		}
	}
	bWrittenBack = true;
}

int32 FCorvaneDMXFixtureArrays::AddFixture(UCorvaneSceneItemDMXComponent& Component)
{
	if (const int32* Found = Mirror.FixtureIndices.Find(&Component))
	{
		return *Found;
	}
	const int32 Index = Mirror.Fixtures.Num();
	Mirror.FixtureIndices.Add(&Component, Index);
	Mirror.FixtureComponents.Add(&Component);
	FFixture& Fixture = Mirror.Fixtures.AddDefaulted_GetRef();
	Fixture.Component = &Component;
	Fixture.TickCounter = Component.TickCounter;
	Fixture.bRegistered = Component.bRegistered;
	Fixture.bPlayerTicks = IsAlive(&Component) && Component.IsRegistered();
	MirrorPatch(Fixture, Component);
	return Index;
}

void FCorvaneDMXFixtureArrays::MirrorPatch(FFixture& Fixture, UCorvaneSceneItemDMXComponent& Component)
{
	// What the component's own tick would find, read once here instead of on every tick.
	Fixture.Kind = EKind::Itself;
	AActor* Owner = Component.GetOwner();
	if (!IsValid(Owner) || Owner->IsActorBeingDestroyed())
	{
		Fixture.Kind = EKind::Stop;
		return;
	}
	UCorvaneSceneItemComponent* Item = Component.ItemComponent.Get();
	if (!Item)
	{
		Item = Owner->FindComponentByClass<UCorvaneSceneItemComponent>();
		if (!Item)
		{
			Fixture.Kind = EKind::Stop;
			return;
		}
		Fixture.ItemToAssign = Item;
	}
	if (Component.HasForeignComponents(*Owner, Item))
	{
		return;
	}
	const FCorvanePathFixtureSpline& SplineFixture = Item->GetPathFixtureSpline();
	const FCorvanePathFixtureBase& Patch = SplineFixture.Spline.Points.IsEmpty() ? static_cast<const FCorvanePathFixtureBase&>(Item->GetPathFixture()) : SplineFixture;
	if (!Patch.bEnable)
	{
		Fixture.Kind = EKind::Stop;
		return;
	}
	const int32 Channels = Item->GetLibraryFixture().Channels.Num();
	const int32 Blocks = SplineFixture.CountFixtures == 0 ? 1 : SplineFixture.CountFixtures;
	const int64 Offset = static_cast<int64>(Patch.Addr) - 1;
	const int64 RunLength = Offset + static_cast<int64>(Channels) * Blocks;
	const int64 Start = static_cast<int64>(Patch.Univ) * UniverseSize;
	const bool bInsideStore = Patch.Univ >= 0 && RunLength <= UCorvaneDMXSubsystem::AllDMXDataSize - Start;
	if (!CanColor(Channels) || Blocks <= 0 || Offset < 0 || !bInsideStore || Owner->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass()))
	{
		return;
	}
	if (!MirrorTargets(Fixture, Component, Item, Blocks))
	{
		return;
	}
	Fixture.Offset = static_cast<int32>(Offset);
	Fixture.Channels = Channels;
	Fixture.RunLength = static_cast<int32>(RunLength);
	Fixture.FirstUniverse = Mirror.RunUniverses.Num();
	Fixture.UniverseCount = static_cast<int32>((RunLength + UniverseSize - 1) / UniverseSize);
	for (int32 Index = 0; Index < Fixture.UniverseCount; ++Index)
	{
		Mirror.RunUniverses.Add(DenseUniverse(Patch.Univ + Index));
		Mirror.CachedSnapshots.Add(-1);
	}
	MirrorCache(Fixture, Component.DMXCache);
	Fixture.Kind = EKind::Color;
}

bool FCorvaneDMXFixtureArrays::MirrorTargets(FFixture& Fixture, const UCorvaneSceneItemDMXComponent& Component, const UCorvaneSceneItemComponent* Item, int32 Blocks)
{
	const AActor& Owner = *Component.GetOwner();
	const TArray<UActorComponent*>& List = Component.ColorTargetsOf(Owner);
	Fixture.FirstTarget = Mirror.Targets.Num();
	for (UActorComponent* Candidate : List)
	{
		if (!Candidate || Candidate == &Component || Candidate == Item)
		{
			continue;
		}
		if (ULightComponent* Light = Cast<ULightComponent>(Candidate); IsAlive(Light))
		{
			Mirror.Targets.Add({Light, nullptr});
			continue;
		}
		const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Candidate);
		UMaterialInterface* Material = IsAlive(Mesh) ? Mesh->GetMaterial(0) : nullptr;
		if (!Material)
		{
			continue;
		}
		UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Material);
		if (!Instance)
		{
			// The component makes the instance on its first colouring.
			Mirror.Targets.SetNum(Fixture.FirstTarget);
			return false;
		}
		Mirror.Targets.Add({nullptr, Instance});
	}
	Fixture.TargetCount = Mirror.Targets.Num() - Fixture.FirstTarget;
	// A target past the last block is the component's to report.
	if (Fixture.TargetCount > Blocks)
	{
		Mirror.Targets.SetNum(Fixture.FirstTarget);
		return false;
	}
	return true;
}

void FCorvaneDMXFixtureArrays::MirrorCache(FFixture& Fixture, const TArray<uint8>& Cache)
{
	// A cache of another length differs from every run of this one; it stays in the component.
	Fixture.bCached = Cache.Num() == Fixture.RunLength;
	if (!Fixture.bCached)
	{
		return;
	}
	for (int32 Index = 0; Index < Fixture.UniverseCount; ++Index)
	{
		const int32 Start = Index * UniverseSize;
		const int32 Length = std::min(UniverseSize, Fixture.RunLength - Start);
		const int32 Current = Mirror.Universes[Mirror.RunUniverses[Fixture.FirstUniverse + Index]].Snapshot;
		int32 Snapshot = Current;
		if (std::memcmp(SnapshotValues(Current), Cache.GetData() + Start, static_cast<size_t>(Length)) == 0)
		{
			Hold(Current);
		}
		else
		{
			Snapshot = NewSnapshot(Cache.GetData() + Start, Length);
		}
		Mirror.CachedSnapshots[Fixture.FirstUniverse + Index] = Snapshot;
	}
}

int32 FCorvaneDMXFixtureArrays::DenseUniverse(int32 Number)
{
	if (const int32* Found = Mirror.UniverseIndices.Find(Number))
	{
		return *Found;
	}
	const TConstArrayView<uint8> Stored = UCorvaneDMXSubsystem::GetStoredUniverse(Number);
	const int32 Index = Mirror.Universes.Num();
	Mirror.Universes.Add({Number, 0, NewSnapshot(Stored.data(), static_cast<int32>(Stored.size()))});
	Mirror.UniverseIndices.Add(Number, Index);
	return Index;
}

void FCorvaneDMXFixtureArrays::TickFixture(int32 Index)
{
	FFixture& Fixture = Mirror.Fixtures[Index];
	if (bWrittenBack || Fixture.Kind == EKind::Itself)
	{
		Fixture.Component->TickFixture();
		// Whatever that tick changed (a foreign component gone, an instance made, an actor's event)
		// may be something the arrays mirror: the rest of the pass leaves them.
		if (!bWrittenBack && FStructuralChanges::Count() != BuiltAt)
		{
			WriteBack();
		}
		return;
	}
	++Fixture.TickCounter;
	if (EveryNthTick > 0 && Fixture.TickCounter % EveryNthTick != 0)
	{
		return;
	}
	if (!Fixture.bRegistered)
	{
		Subsystem.RegisterCVDMXComponent(Fixture.Component);
		Fixture.bRegistered = true;
	}
	if (Fixture.ItemToAssign)
	{
		Fixture.Component->ItemComponent = Fixture.ItemToAssign;
		Fixture.ItemToAssign = nullptr;
	}
	if (Fixture.Kind == EKind::Color && RefreshRun(Fixture))
	{
		ColorTargets(Fixture);
	}
}

bool FCorvaneDMXFixtureArrays::RefreshRun(FFixture& Fixture)
{
	for (int32 Index = 0; Index < Fixture.UniverseCount; ++Index)
	{
		FUniverse& Universe = Mirror.Universes[Mirror.RunUniverses[Fixture.FirstUniverse + Index]];
		if (Universe.FetchedInPass != Pass)
		{
			FetchUniverse(Universe);
		}
	}
	bool bEqual = Fixture.bCached;
	for (int32 Index = 0; Index < Fixture.UniverseCount; ++Index)
	{
		const int32 Current = Mirror.Universes[Mirror.RunUniverses[Fixture.FirstUniverse + Index]].Snapshot;
		int32& Cached = Mirror.CachedSnapshots[Fixture.FirstUniverse + Index];
		if (Cached == Current)
		{
			continue;
		}
		const int32 Length = std::min(UniverseSize, Fixture.RunLength - Index * UniverseSize);
		bEqual = bEqual && std::memcmp(SnapshotValues(Cached), SnapshotValues(Current), static_cast<size_t>(Length)) == 0;
		if (Cached >= 0)
		{
			Release(Cached);
		}
		Hold(Current);
		Cached = Current;
	}
	Fixture.bCached = true;
	return !bEqual;
}

void FCorvaneDMXFixtureArrays::FetchUniverse(FUniverse& Universe)
{
	Subsystem.RefreshUniverse(PassInputPort, Universe.Number);
	Universe.FetchedInPass = Pass;
	const TConstArrayView<uint8> Stored = UCorvaneDMXSubsystem::GetStoredUniverse(Universe.Number);
	if (std::memcmp(SnapshotValues(Universe.Snapshot), Stored.data(), Stored.size()) != 0)
	{
		const int32 Previous = Universe.Snapshot;
		Universe.Snapshot = NewSnapshot(Stored.data(), static_cast<int32>(Stored.size()));
		Release(Previous);
	}
}

void FCorvaneDMXFixtureArrays::ColorTargets(const FFixture& Fixture) const
{
	const FName ColorParameter = UCorvanePluginSettings::ColorVectorParameterName;
	for (int32 Index = 0; Index < Fixture.TargetCount; ++Index)
	{
		PrefetchTarget(Fixture.FirstTarget + Index + TargetPrefetchDistance);
		const FTarget& Target = Mirror.Targets[Fixture.FirstTarget + Index];
		uint8 Scratch[4];
		const uint8* Block = BlockAt(Fixture, Fixture.Offset + Index * Fixture.Channels, Scratch);
		if (Target.Light)
		{
			Target.Light->SetLightFColor(UCorvaneSceneItemDMXComponent::BlockLightColor(Block, Fixture.Channels));
			continue;
		}
		const FLinearColor Color = UCorvaneSceneItemDMXComponent::BlockColor(Block, Fixture.Channels);
		Target.Material->SetVectorParameterByIndex(0, Color);
		Target.Material->SetVectorParameterValue(ColorParameter, Color);
	}
}

void FCorvaneDMXFixtureArrays::PrefetchTarget(int32 Index) const
{
	// The lights and instances lie scattered over the heap, one cache miss each; the targets a
	// pass will colour next follow in the array (passes walk the fixtures in about the order they
	// were added), so asking for them a few places ahead overlaps those misses.
	if (Index >= Mirror.Targets.Num())
	{
		return;
	}
	const FTarget& Target = Mirror.Targets[Index];
	if (Target.Light)
	{
		FPlatformMisc::PrefetchForWrite(&Target.Light->LightColor);
	}
	else
	{
		FPlatformMisc::Prefetch(Target.Material, sizeof(UMaterialInstanceDynamic));
	}
}

const uint8* FCorvaneDMXFixtureArrays::BlockAt(const FFixture& Fixture, int32 Position, uint8 (&Scratch)[4]) const
{
	const auto ValueAt = [this, &Fixture](int32 At) { return SnapshotValues(Mirror.CachedSnapshots[Fixture.FirstUniverse + At / UniverseSize]) + At % UniverseSize; };
	if (Position % UniverseSize + Fixture.Channels <= UniverseSize)
	{
		return ValueAt(Position);
	}
	// A block across the end of a universe.
	for (int32 Channel = 0; Channel < Fixture.Channels; ++Channel)
	{
		Scratch[Channel] = *ValueAt(Position + Channel);
	}
	return Scratch;
}

int32 FCorvaneDMXFixtureArrays::NewSnapshot(const uint8* Values, int32 Length)
{
	int32 Snapshot = 0;
	if (Mirror.FreeSnapshots.IsEmpty())
	{
		Snapshot = Mirror.SnapshotHolds.Add(0);
		Mirror.SnapshotBytes.SetNum(Mirror.SnapshotBytes.Num() + UniverseSize);
	}
	else
	{
		Snapshot = Mirror.FreeSnapshots.Pop();
	}
	uint8* Bytes = Mirror.SnapshotBytes.GetData() + static_cast<int64>(Snapshot) * UniverseSize;
	std::memcpy(Bytes, Values, static_cast<size_t>(Length));
	std::memset(Bytes + Length, 0, static_cast<size_t>(UniverseSize - Length));
	Mirror.SnapshotHolds[Snapshot] = 1;
	return Snapshot;
}

void FCorvaneDMXFixtureArrays::Release(int32 Snapshot)
{
	if (--Mirror.SnapshotHolds[Snapshot] == 0)
	{
		Mirror.FreeSnapshots.Add(Snapshot);
	}
}

const uint8* FCorvaneDMXFixtureArrays::SnapshotValues(int32 Snapshot) const
{
	return Mirror.SnapshotBytes.GetData() + static_cast<int64>(Snapshot) * UniverseSize;
}
