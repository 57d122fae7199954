#include "EntitySystem/IMovieSceneEntityProvider.h"
#include "EntitySystem/MovieSceneEntitySystemLinker.h"
#include "EntitySystem/TrackInstance/MovieSceneTrackInstance.h"
#include "MovieScene.h"
#include "MovieSceneSection.h"
#include "MovieSceneSequence.h"
#include "MovieSceneTrack.h"

namespace UE::MovieScene
{
FBuiltInComponentTypes* FBuiltInComponentTypes::Get()
{
	static FBuiltInComponentTypes Types = [] {
		FBuiltInComponentTypes Made;
		Made.TrackInstance.Index = 0;
		Made.GenericObjectBinding.Index = 1;
		Made.Tags.Root.Index = 2;
		return Made;
	}();
	return &Types;
}

FEntityBuilder& FEntityBuilder::Add(TComponentTypeID<FMovieSceneTrackInstanceComponent> Type, const FMovieSceneTrackInstanceComponent& Value)
{
	TrackInstance = Value;
	return *this;
}

FEntityBuilder& FEntityBuilder::Add(TComponentTypeID<FGuid> Type, const FGuid& Value)
{
	ObjectBinding = Value;
	return *this;
}

FEntityBuilder& FEntityBuilder::AddConditional(TComponentTypeID<FGuid> Type, const FGuid& Value, bool bCondition)
{
	return bCondition ? Add(Type, Value) : *this;
}

FEntityBuilder& FEntityBuilder::AddTag(FComponentTypeID Tag)
{
	Tags.AddUnique(Tag.Index);
	return *this;
}

FEntityBuilder& FEntityBuilder::AddTagConditional(FComponentTypeID Tag, bool bCondition)
{
	return bCondition ? AddTag(Tag) : *this;
}

FEntityBuilder FImportedEntity::Merge() const
{
	FEntityBuilder Merged;
	for (const FEntityBuilder& Builder : Builders)
	{
		if (Builder.TrackInstance.IsSet())
		{
			Merged.TrackInstance = Builder.TrackInstance;
		}
		if (Builder.ObjectBinding.IsSet())
		{
			Merged.ObjectBinding = Builder.ObjectBinding;
		}
		for (uint8 Tag : Builder.Tags)
		{
			Merged.Tags.AddUnique(Tag);
		}
	}
	return Merged;
}

FInstanceHandle FInstanceRegistry::AllocateRootInstance(UMovieSceneSequence* Sequence)
{
	int32 Index = Slots.IndexOfByPredicate([](const FSlot& Slot) { return !Slot.Instance.IsSet(); });
	if (Index == INDEX_NONE)
	{
		checkf(Slots.Num() < FInstanceHandle::InvalidID, "Too many sequence instances");
		Index = Slots.AddDefaulted();
	}
	FSlot& Slot = Slots[Index];
	const FInstanceHandle Handle(static_cast<uint16>(Index), Slot.Serial);
	Slot.Instance.emplace(Sequence);
	return Handle;
}

void FInstanceRegistry::DestroyInstance(FInstanceHandle Handle)
{
	if (IsHandleValid(Handle))
	{
		FSlot& Slot = Slots[Handle.InstanceID];
		Slot.Instance.Reset();
		++Slot.Serial;
	}
}

bool FInstanceRegistry::IsHandleValid(FInstanceHandle Handle) const
{
	return Handle.IsValid() && Handle.InstanceID < Slots.Num() && Slots[Handle.InstanceID].Instance.IsSet() && Slots[Handle.InstanceID].Serial == Handle.InstanceSerial;
}

const FSequenceInstance& FInstanceRegistry::GetInstance(FInstanceHandle Handle) const
{
	checkf(IsHandleValid(Handle), "No sequence instance for handle %u/%u", unsigned(Handle.InstanceID), unsigned(Handle.InstanceSerial));
	return Slots[Handle.InstanceID].Instance.GetValue();
}

FSequenceInstance& FInstanceRegistry::MutateInstance(FInstanceHandle Handle)
{
	checkf(IsHandleValid(Handle), "No sequence instance for handle %u/%u", unsigned(Handle.InstanceID), unsigned(Handle.InstanceSerial));
	return Slots[Handle.InstanceID].Instance.GetValue();
}
} // namespace UE::MovieScene

IMPLEMENT_CLASS(UMovieSceneEntityProvider)
{
}

IMPLEMENT_STRUCT(FMovieSceneTrackInstanceInput)
{
	PROPERTY(Section);
}

IMPLEMENT_CLASS(UMovieSceneTrackInstance)
{
	PROPERTY(AnimatedObject).Flags(CPF_Transient);
	PROPERTY(Linker).Flags(CPF_Transient);
	PROPERTY(Inputs).Flags(CPF_Transient);
	Declare.ClassFlags(CLASS_Transient);
}

void UMovieSceneTrackInstance::Initialize(UObject* InAnimatedObject, UMovieSceneEntitySystemLinker* InLinker)
{
	AnimatedObject = InAnimatedObject;
	Linker = InLinker;
	OnInitialize();
}

void UMovieSceneTrackInstance::UpdateInputs(TArray<FMovieSceneTrackInstanceInput>&& NewInputs)
{
	OnBeginUpdateInputs();
	// Removal first, from a copy: a hook may read the inputs while they change.
	const TArray<FMovieSceneTrackInstanceInput> OldInputs = Inputs;
	for (const FMovieSceneTrackInstanceInput& Old : OldInputs)
	{
		if (!NewInputs.Contains(Old))
		{
			Inputs.Remove(Old);
			OnInputRemoved(Old);
		}
	}
	for (FMovieSceneTrackInstanceInput& New : NewInputs)
	{
		if (!OldInputs.Contains(New))
		{
			Inputs.Add(New);
			OnInputAdded(New);
		}
	}
	OnEndUpdateInputs();
}

void UMovieSceneTrackInstance::Animate()
{
	OnAnimate();
	for (FMovieSceneTrackInstanceInput& Input : Inputs)
	{
		Input.bInputHasBeenProcessed = true;
	}
}

void UMovieSceneTrackInstance::Destroy()
{
	OnDestroyed();
	MarkAsGarbage();
}

IMPLEMENT_CLASS(UMovieSceneEntitySystemLinker)
{
	PROPERTY(TrackInstances).Flags(CPF_Transient);
	Declare.ClassFlags(CLASS_Transient);
}

UMovieSceneEntitySystemLinker::UMovieSceneEntitySystemLinker() : InstanceRegistry(std::make_unique<UE::MovieScene::FInstanceRegistry>())
{
}

UMovieSceneEntitySystemLinker::~UMovieSceneEntitySystemLinker() = default;

TArray<UMovieSceneTrackInstance*> UMovieSceneEntitySystemLinker::GetTrackInstances() const
{
	TArray<UMovieSceneTrackInstance*> Live;
	for (UMovieSceneTrackInstance* Instance : TrackInstances)
	{
		if (IsValid(Instance))
		{
			Live.Add(Instance);
		}
	}
	return Live;
}

UMovieSceneTrackInstance* UMovieSceneEntitySystemLinker::FindOrCreateTrackInstance(UClass* InstanceClass, const FGuid& ObjectBinding)
{
	for (int32 Index = 0; Index < TrackInstances.Num(); ++Index)
	{
		UMovieSceneTrackInstance* Instance = TrackInstances[Index];
		if (IsValid(Instance) && Instance->GetClass() == InstanceClass && TrackInstanceBindings[Index] == ObjectBinding)
		{
			return Instance;
		}
	}
	UMovieSceneTrackInstance* Instance = NewObject<UMovieSceneTrackInstance>(this, InstanceClass);
	// Bindings are not resolved to objects here: only root tracks are evaluated.
	Instance->Initialize(nullptr, this);
	TrackInstances.Add(Instance);
	TrackInstanceBindings.Add(ObjectBinding);
	return Instance;
}

void UMovieSceneEntitySystemLinker::Evaluate(UE::MovieScene::FInstanceHandle InstanceHandle, const FMovieSceneContext& Context)
{
	using namespace UE::MovieScene;
	if (!InstanceRegistry->IsHandleValid(InstanceHandle))
	{
		return;
	}
	FSequenceInstance& Instance = InstanceRegistry->MutateInstance(InstanceHandle);
	Instance.SetContext(Context);

	// The sections active for this context, in track order, then section order.
	TArray<UMovieSceneSection*> Active;
	const UMovieSceneSequence* Sequence = Instance.GetSequence();
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (IsValid(MovieScene))
	{
		const TRange<FFrameNumber> Frames = Context.GetFrameNumberRange();
		for (const UMovieSceneTrack* Track : MovieScene->GetTracks())
		{
			if (!IsValid(Track))
			{
				continue;
			}
			for (UMovieSceneSection* Section : Track->GetAllSections())
			{
				if (IsValid(Section) && Section->IsActive() && Section->GetRange().Overlaps(Frames))
				{
					Active.Add(Section);
				}
			}
		}
	}

	TArray<FEntity> Removed;
	TArray<UMovieSceneTrackInstance*> Changed;
	for (int32 Index = Entities.Num() - 1; Index >= 0; --Index)
	{
		FEntity& Entity = Entities[Index];
		if (Entity.InstanceHandle == InstanceHandle && !Active.Contains(Entity.Section.Get()))
		{
			Removed.Insert(Entity, 0);
			if (UMovieSceneTrackInstance* TrackInstance = Entity.TrackInstance.Get())
			{
				Changed.AddUnique(TrackInstance);
			}
			Entities.RemoveAt(Index);
		}
	}

	for (UMovieSceneSection* Section : Active)
	{
		const bool bKnown = Entities.ContainsByPredicate([&](const FEntity& Entity) { return Entity.InstanceHandle == InstanceHandle && Entity.Section.Get() == Section; });
		IMovieSceneEntityProvider* Provider = dynamic_cast<IMovieSceneEntityProvider*>(Section);
		if (bKnown || !Provider)
		{
			continue;
		}
		FEntityImportParams Params;
		Params.Sequence.InstanceHandle = InstanceHandle;
		FImportedEntity Imported;
		if (!Provider->ImportEntity(this, Params, &Imported))
		{
			continue;
		}
		const FEntityBuilder Components = Imported.Merge();
		FEntity& Entity = Entities.Add_GetRef(FEntity());
		Entity.Section = Section;
		Entity.InstanceHandle = InstanceHandle;
		Entity.ObjectBinding = Components.ObjectBinding.Get(FGuid());
		Entity.bRoot = Components.Tags.Contains(FBuiltInComponentTypes::Get()->Tags.Root.Index);
		UClass* InstanceClass = Components.TrackInstance.IsSet() ? Components.TrackInstance.GetValue().TrackInstanceClass.Get() : nullptr;
		if (InstanceClass)
		{
			Entity.TrackInstance = FindOrCreateTrackInstance(InstanceClass, Entity.ObjectBinding);
			Changed.AddUnique(Entity.TrackInstance.Get());
		}
	}

	ApplyInputChanges(Changed, Removed);

	for (UMovieSceneTrackInstance* TrackInstance : GetTrackInstances())
	{
		if (!TrackInstance->GetInputs().IsEmpty())
		{
			TrackInstance->Animate();
		}
	}
}

void UMovieSceneEntitySystemLinker::ApplyInputChanges(const TArray<UMovieSceneTrackInstance*>& Changed, const TArray<FEntity>& Removed)
{
	for (UMovieSceneTrackInstance* TrackInstance : Changed)
	{
		// The inputs it keeps, in their order, then those of its new entities in import order.
		TArray<FMovieSceneTrackInstanceInput> NewInputs;
		for (const FMovieSceneTrackInstanceInput& Input : TrackInstance->GetInputs())
		{
			const bool bRemoved = Removed.ContainsByPredicate([&](const FEntity& Entity) {
				return Entity.TrackInstance.Get() == TrackInstance && Entity.InstanceHandle == Input.InstanceHandle && Entity.Section.GetEvenIfStale() == Input.Section.Get();
			});
			if (!bRemoved && Input.Section)
			{
				NewInputs.Add(Input);
			}
		}
		for (const FEntity& Entity : Entities)
		{
			FMovieSceneTrackInstanceInput Input;
			Input.Section = Entity.Section.Get();
			Input.InstanceHandle = Entity.InstanceHandle;
			if (Entity.TrackInstance.Get() == TrackInstance && !NewInputs.Contains(Input))
			{
				NewInputs.Add(Input);
			}
		}
		const bool bEmpty = NewInputs.IsEmpty();
		TrackInstance->UpdateInputs(std::move(NewInputs));
		if (bEmpty)
		{
			TrackInstance->Destroy();
		}
	}
}

void UMovieSceneEntitySystemLinker::DestroyInstance(UE::MovieScene::FInstanceHandle InstanceHandle)
{
	TArray<FEntity> Removed;
	TArray<UMovieSceneTrackInstance*> Changed;
	for (int32 Index = Entities.Num() - 1; Index >= 0; --Index)
	{
		if (Entities[Index].InstanceHandle == InstanceHandle)
		{
			Removed.Insert(Entities[Index], 0);
			if (UMovieSceneTrackInstance* TrackInstance = Entities[Index].TrackInstance.Get())
			{
				Changed.AddUnique(TrackInstance);
			}
			Entities.RemoveAt(Index);
		}
	}
	ApplyInputChanges(Changed, Removed);
	InstanceRegistry->DestroyInstance(InstanceHandle);
}
