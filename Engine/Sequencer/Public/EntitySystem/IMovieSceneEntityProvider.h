#pragma once

#include "EntitySystem/BuiltInComponentTypes.h"
#include "EntitySystem/MovieSceneSequenceInstanceHandle.h"
#include "Misc/Optional.h"
#include "UObject/Interface.h"

class UMovieSceneEntitySystemLinker;

namespace UE::MovieScene
{
// The components of one entity as the import adds them.
class FEntityBuilder
{
public:
	FEntityBuilder& Add(TComponentTypeID<FMovieSceneTrackInstanceComponent> Type, const FMovieSceneTrackInstanceComponent& Value);
	FEntityBuilder& Add(TComponentTypeID<FGuid> Type, const FGuid& Value);
	FEntityBuilder& AddConditional(TComponentTypeID<FGuid> Type, const FGuid& Value, bool bCondition);
	FEntityBuilder& AddTag(FComponentTypeID Tag);
	FEntityBuilder& AddTagConditional(FComponentTypeID Tag, bool bCondition);

	TOptional<FMovieSceneTrackInstanceComponent> TrackInstance;
	TOptional<FGuid> ObjectBinding;
	TArray<uint8> Tags;
};

// What a provider imported for one section: the builders of its entity, merged when it is made.
class FImportedEntity
{
public:
	void AddBuilder(const FEntityBuilder& Builder) { Builders.Add(Builder); }
	bool IsEmpty() const { return Builders.IsEmpty(); }
	// Every builder's components in one; later builders win where two set the same one.
	FEntityBuilder Merge() const;

private:
	TArray<FEntityBuilder> Builders;
};

struct FEntityImportSequenceParams
{
	FInstanceHandle InstanceHandle;
};

struct FEntityImportParams
{
	// The binding the importing track animates; invalid for a track at the root.
	FGuid GetObjectBindingID() const { return ObjectBindingID; }

	FEntityImportSequenceParams Sequence;
	FGuid ObjectBindingID;
};
} // namespace UE::MovieScene

class UMovieSceneEntityProvider : public UInterface
{
	DECLARE_CLASS(UMovieSceneEntityProvider, UInterface)
};

// Implemented by sections that take part in evaluation: each import describes the entity the
// section becomes while it is active.
class IMovieSceneEntityProvider
{
public:
	virtual ~IMovieSceneEntityProvider() = default;

	// Returns whether anything was imported.
	bool ImportEntity(UMovieSceneEntitySystemLinker* EntityLinker, const UE::MovieScene::FEntityImportParams& Params, UE::MovieScene::FImportedEntity* OutImportedEntity)
	{
		ImportEntityImpl(EntityLinker, Params, OutImportedEntity);
		return !OutImportedEntity->IsEmpty();
	}

private:
	virtual void ImportEntityImpl(UMovieSceneEntitySystemLinker* EntityLinker, const UE::MovieScene::FEntityImportParams& Params, UE::MovieScene::FImportedEntity* OutImportedEntity) = 0;
};
