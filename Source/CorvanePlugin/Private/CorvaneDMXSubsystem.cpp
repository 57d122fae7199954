#include "CorvaneDMXSubsystem.h"

#include "CorvaneCUEDataAssetPlayerActor.h"
#include "CorvaneDMXFixtureArrays.h"
#include "CorvaneDMXStoreFile.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "DMXProtocolSettings.h"
#include "DMXSubsystem.h"
#include "Editor/EditorDelegates.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "IO/DMXPortManager.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MovieScene/CorvaneCUEMovieSceneTrackInstance.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Reflection.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>

IMPLEMENT_CLASS(UCorvaneDMXSubsystem)
{
}

DEFINE_LOG_CATEGORY_STATIC(LogCorvaneDMX, Log, All);

namespace
{
// The frame store. Its address space is reserved once, without backing: the kernel hands out a
// zeroed page only when one is first written, so a rig that uses a few universes costs a few pages
// and not two gigabytes.
class FFrameStore
{
public:
	static FFrameStore& Get()
	{
		static FFrameStore Store;
		return Store;
	}
	static uint8* Data() { return Get().Bytes; }

	// A source wrote into the universe: the store keeps it with the level. One bit a universe,
	// grown as far as the highest universe written, so that finding what to keep never reads the
	// untouched rest of the store.
	void MarkWritten(int64 Universe)
	{
		const int64 Word = Universe / 64;
		if (Word >= Written.Num())
		{
			Written.SetNum(static_cast<int32>(Word + 1));
		}
		Written[static_cast<int32>(Word)] |= uint64(1) << (Universe % 64);
	}

	// The universes written so far, ascending.
	template <typename TVisit>
	void ForEachWritten(TVisit Visit) const
	{
		for (int32 Word = 0; Word < Written.Num(); ++Word)
		{
			for (uint64 Bits = Written[Word]; Bits != 0; Bits &= Bits - 1)
			{
				Visit(static_cast<int64>(Word) * 64 + std::countr_zero(Bits));
			}
		}
	}

	// Back to zero everywhere: only the universes written so far can hold anything.
	void Clear()
	{
		ForEachWritten([this](int64 Universe) { std::memset(Bytes + Universe * UCorvaneDMXSubsystem::DMXDataSize, 0, static_cast<size_t>(UniverseLength(Universe))); });
		Written.Empty();
	}

	static int64 UniverseLength(int64 Universe)
	{
		return std::min<int64>(UCorvaneDMXSubsystem::DMXDataSize, UCorvaneDMXSubsystem::AllDMXDataSize - Universe * UCorvaneDMXSubsystem::DMXDataSize);
	}
	static constexpr int64 UniverseCount = (UCorvaneDMXSubsystem::AllDMXDataSize + UCorvaneDMXSubsystem::DMXDataSize - 1) / UCorvaneDMXSubsystem::DMXDataSize;

private:
	FFrameStore()
	{
		void* Mapping = mmap(nullptr, UCorvaneDMXSubsystem::AllDMXDataSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
		checkf(Mapping != MAP_FAILED, "Cannot reserve the DMX frame store");
		Bytes = static_cast<uint8*>(Mapping);
	}
	~FFrameStore() { munmap(Bytes, UCorvaneDMXSubsystem::AllDMXDataSize); }

	uint8* Bytes = nullptr;
	TArray<uint64> Written;
};

bool IsLevelSequenceOpen()
{
	const ULevelSequence* Sequence = ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence();
	return IsValid(Sequence);
}
} // namespace

UCorvaneDMXSubsystem::UCorvaneDMXSubsystem() : FixtureArrays(MakeUnique<FCorvaneDMXFixtureArrays>(*this))
{
	FFrameStore::Data();
}

UCorvaneDMXSubsystem::~UCorvaneDMXSubsystem() = default;

UCorvaneDMXSubsystem* UCorvaneDMXSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UCorvaneDMXSubsystem>() : nullptr;
}

void UCorvaneDMXSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	MapOpenedHandle = FEditorDelegates::OnMapOpened.AddUObject(this, &UCorvaneDMXSubsystem::OnMapOpened);
	PostSaveWorldHandle = FEditorDelegates::PostSaveWorldWithContext.AddUObject(this, &UCorvaneDMXSubsystem::OnPostSaveWorld);
}

void UCorvaneDMXSubsystem::Deinitialize()
{
	FEditorDelegates::OnMapOpened.Remove(MapOpenedHandle);
	FEditorDelegates::PostSaveWorldWithContext.Remove(PostSaveWorldHandle);
	Super::Deinitialize();
}

void UCorvaneDMXSubsystem::OnMapOpened(const FString& Filename, bool)
{
	const UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	RegisterWorldComponents(Editor ? Editor->GetEditorWorld() : nullptr);
	LoadStore(GetStoreFilename(Filename));
}

void UCorvaneDMXSubsystem::OnPostSaveWorld(UWorld*, FObjectPostSaveContext& Context)
{
	if (Context.SaveSucceeded() && !SaveStore(GetStoreFilename(Context.GetTargetFilename())))
	{
		Context.ReportFailure();
	}
}

void UCorvaneDMXSubsystem::RegisterWorldComponents(UWorld* World)
{
	if (!World)
	{
		return;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		for (UActorComponent* Component : It->GetComponents())
		{
			if (UCorvaneSceneItemDMXComponent* DMXComponent = Cast<UCorvaneSceneItemDMXComponent>(Component))
			{
				RegisterCVDMXComponent(DMXComponent);
			}
		}
	}
}

FString UCorvaneDMXSubsystem::GetStoreFilename(const FString& LevelFilename)
{
	return FPaths::ChangeExtension(LevelFilename, "dmxstore");
}

bool UCorvaneDMXSubsystem::LoadStore(const FString& Filename)
{
	FFrameStore& Store = FFrameStore::Get();
	Store.Clear();
	if (!std::filesystem::exists(std::filesystem::symlink_status(*Filename)))
	{
		return true;
	}
	FFileBytes File;
	FString Error = "it is not a regular file or cannot be read";
	const bool bRead = FFileHelper::MapFileReadOnly(File, *Filename)
		&& FCorvaneDMXStoreFile::Read(File.GetData(), File.Num(), FFrameStore::UniverseCount,
			[&Store](int32 Universe, const uint8* Values) {
				std::memcpy(Store.Data() + static_cast<int64>(Universe) * DMXDataSize, Values, static_cast<size_t>(FFrameStore::UniverseLength(Universe)));
				Store.MarkWritten(Universe);
			},
			Error);
	if (!bRead)
	{
		UE_LOG(LogCorvaneDMX, Error, "Failed to load the DMX values kept with the level from '%s': %s. The fixtures start without them; the next save replaces the file.",
			*Filename, *Error);
	}
	return bRead;
}

bool UCorvaneDMXSubsystem::SaveStore(const FString& Filename)
{
	const FFrameStore& Store = FFrameStore::Get();
	TArray<int64> Kept;
	Store.ForEachWritten([&Kept](int64 Universe) {
		const uint8* Values = FFrameStore::Data() + Universe * DMXDataSize;
		const int64 Length = FFrameStore::UniverseLength(Universe);
		if (std::any_of(Values, Values + Length, [](uint8 Value) { return Value != 0; }))
		{
			Kept.Add(Universe);
		}
	});
	// The store's last universe is one channel short; its record is filled up with a zero.
	uint8 Padded[DMXDataSize] = {};
	int32 Next = 0;
	const std::vector<uint8> Bytes = FCorvaneDMXStoreFile::Write([&](int32& OutUniverse, const uint8*& OutValues) {
		if (Next == Kept.Num())
		{
			return false;
		}
		const int64 Universe = Kept[Next++];
		OutUniverse = static_cast<int32>(Universe);
		OutValues = FFrameStore::Data() + Universe * DMXDataSize;
		if (FFrameStore::UniverseLength(Universe) < DMXDataSize)
		{
			std::memcpy(Padded, OutValues, static_cast<size_t>(FFrameStore::UniverseLength(Universe)));
			OutValues = Padded;
		}
		return true;
	});
	FFileBytes Existing;
	const bool bExists = FFileHelper::MapFileReadOnly(Existing, *Filename);
	if (bExists ? Existing.Num() == static_cast<int64>(Bytes.size()) && std::equal(Bytes.begin(), Bytes.end(), Existing.GetData()) : Kept.IsEmpty())
	{
		return true;
	}
	FAtomicFileWriter Writer(*Filename);
	if (!Writer.IsOpen() || !Writer.WriteAt(0, Bytes.data(), static_cast<int64>(Bytes.size())) || !Writer.Commit())
	{
		UE_LOG(LogCorvaneDMX, Error, "Cannot save the DMX values kept with the level into '%s'.", *Filename);
		return false;
	}
	return true;
}

TConstArrayView<uint8> UCorvaneDMXSubsystem::GetStoredUniverse(int32 Universe)
{
	const int64 Start = static_cast<int64>(Universe) * DMXDataSize;
	if (Universe < 0 || Start >= AllDMXDataSize)
	{
		return {};
	}
	return TConstArrayView<uint8>(FFrameStore::Data() + Start, static_cast<size_t>(std::min<int64>(DMXDataSize, AllDMXDataSize - Start)));
}

bool UCorvaneDMXSubsystem::GetDMXData(int32 Universe, int32 Offset, int32 ChannelsPerBlock, int32 BlockCount, TArray<uint8>& OutData)
{
	// In 64 bits: a fixture's channel count times its pixel count may pass what 32 bits hold.
	const int64 Length = static_cast<int64>(Offset) + static_cast<int64>(ChannelsPerBlock) * BlockCount;
	OutData.Reset();
	if (Length <= 0)
	{
		return true;
	}
	const int64 Start = static_cast<int64>(Universe) * DMXDataSize;
	if (!ensureMsgf(Universe >= 0 && Length <= AllDMXDataSize - Start, "DMX request outside the frame store: universe %d, %lld channels", Universe, static_cast<long long>(Length)))
	{
		if (Length <= AllDMXDataSize)
		{
			OutData.SetNum(static_cast<int32>(Length));
		}
		return true;
	}

	const FDMXInputPortReference InputPort = ChooseInputPort();
	const int64 UniverseCount = (Length + DMXDataSize - 1) / DMXDataSize;
	for (int64 Index = 0; Index < UniverseCount; ++Index)
	{
		RefreshUniverse(InputPort, Universe + Index);
	}
	OutData.SetNum(static_cast<int32>(Length));
	std::memcpy(OutData.GetData(), FFrameStore::Data() + Start, static_cast<size_t>(Length));
	return true;
}

void UCorvaneDMXSubsystem::RefreshUniverse(const FDMXInputPortReference& InputPort, int64 Universe)
{
	Fetched.Reset();
	GetDMXDataFromInputPort(InputPort, Fetched, static_cast<int32>(Universe));
	const int64 UniverseStart = Universe * DMXDataSize;
	// A source that hands back more than a universe must not spill into the next one, and the
	// store's last universe is one channel short.
	const int64 Count = std::min<int64>({static_cast<int64>(Fetched.Num()), DMXDataSize, AllDMXDataSize - UniverseStart});
	if (Count > 0)
	{
		std::memcpy(FFrameStore::Data() + UniverseStart, Fetched.GetData(), static_cast<size_t>(Count));
		FFrameStore::Get().MarkWritten(Universe);
	}
}

FDMXInputPortReference UCorvaneDMXSubsystem::ChooseInputPort()
{
	const TArray<TSharedRef<FDMXInputPort>>& Ports = FDMXPortManager::Get().GetInputPorts();
	if (!Ports.IsEmpty())
	{
		// A port whose socket did not open receives nothing; it counts as disabled.
		return FDMXInputPortReference(Ports[0]->GetPortGuid(), Ports[0]->IsRegistered());
	}
	const TArray<FDMXInputPortConfig>& Configs = GetDefault<UDMXProtocolSettings>()->InputPortConfigs;
	return FDMXInputPortReference(Configs.IsEmpty() ? FGuid() : Configs[0].PortGuid, true);
}

void UCorvaneDMXSubsystem::GetDMXDataFromInputPort(const FDMXInputPortReference& InputPort, TArray<uint8>& OutData, int32 Universe)
{
	// The evaluating track instance has the last word: a universe its frame lacks keeps its values
	// rather than showing the player actor's or live input.
	if (const UCorvaneCUEMovieSceneTrackInstance* TrackInstance = GetMovieSceneCUETrackInstance())
	{
		TrackInstance->GetDMXData(Universe, OutData);
		return;
	}
	if (ACorvaneCUEDataAssetPlayerActor* Player = GetCUEPlayerActor())
	{
		if (Player->GetDMXData(Universe, OutData))
		{
			return;
		}
	}
	if (IsLevelSequenceOpen() || !InputPort.GetPortGuid().IsValid())
	{
		return;
	}
	if (UDMXSubsystem* DMXSubsystem = UDMXSubsystem::GetDMXSubsystem_Pure(); IsValid(DMXSubsystem))
	{
		DMXSubsystem->GetDMXDataFromInputPort(InputPort, OutData, Universe);
	}
}

void UCorvaneDMXSubsystem::RegisterCVDMXComponent(UCorvaneSceneItemDMXComponent* Component)
{
	if (!Component)
	{
		return;
	}
	// Compared with the live entry only: a dead entry's address may since belong to a new component.
	// An address is only ever added again when its entry has died, so its last entry is the only
	// one that can be alive.
	if (const int32* Index = ComponentIndices.Find(Component); Index && Components[*Index].Get() == Component)
	{
		return;
	}
	ComponentIndices.Add(Component, Components.Num());
	Components.Add(Component);
	TickList.Add(Component);
	FixtureArrays->NoteRegistryGrew();
}

void UCorvaneDMXSubsystem::SetCUEPlayerActor(ACorvaneCUEDataAssetPlayerActor* Actor)
{
	CUEPlayerActor = Actor;
}

ACorvaneCUEDataAssetPlayerActor* UCorvaneDMXSubsystem::GetCUEPlayerActor() const
{
	ACorvaneCUEDataAssetPlayerActor* Actor = CUEPlayerActor.Get();
	return IsValid(Actor) && !Actor->IsActorBeingDestroyed() ? Actor : nullptr;
}

void UCorvaneDMXSubsystem::SetMovieSceneCUETrackInstance(UCorvaneCUEMovieSceneTrackInstance* TrackInstance)
{
	MovieSceneCUETrackInstance = TrackInstance;
}

UCorvaneCUEMovieSceneTrackInstance* UCorvaneDMXSubsystem::GetMovieSceneCUETrackInstance() const
{
	UCorvaneCUEMovieSceneTrackInstance* TrackInstance = MovieSceneCUETrackInstance.Get();
	return IsValid(TrackInstance) ? TrackInstance : nullptr;
}

void UCorvaneDMXSubsystem::TickAllCVDMXComponents()
{
	if (FixtureArrays->IsEnabled())
	{
		FixtureArrays->TickRegistry();
		return;
	}
	// By index up to today's count: a component's first tick registers it, which may grow (and move)
	// the list; what a pass adds is ticked from the next pass on.
	const int32 Count = TickList.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		UCorvaneSceneItemDMXComponent* Component = TickList[Index].Get();
		if (IsValid(Component) && !Component->IsBeingDestroyed() && Component->IsRegistered())
		{
			Component->TickComponent(0.0f, LEVELTICK_All, nullptr);
		}
	}
	PruneTickList();
}

void UCorvaneDMXSubsystem::PruneTickList()
{
	TickList.RemoveAll([](const TWeakObjectPtr<UCorvaneSceneItemDMXComponent>& Entry) { return !Entry.IsValid(); });
}

void UCorvaneDMXSubsystem::SetFixtureArraysEnabled(bool bEnabled)
{
	FixtureArrays->SetEnabled(bEnabled);
}

bool UCorvaneDMXSubsystem::AreFixtureArraysEnabled() const
{
	return FixtureArrays->IsEnabled();
}

FComponentTickBatch* UCorvaneDMXSubsystem::GetFixtureTickBatch() const
{
	return FixtureArrays->IsEnabled() ? FixtureArrays.get() : nullptr;
}

bool UCorvaneDMXSubsystem::TickMirroredComponent(UCorvaneSceneItemDMXComponent& Component)
{
	return FixtureArrays->IsEnabled() && FixtureArrays->TickComponent(Component);
}
