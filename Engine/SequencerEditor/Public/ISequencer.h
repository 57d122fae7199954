#pragma once

#include "CoreMinimal.h"
#include "Misc/FrameRate.h"
#include "UObject/WeakObjectPtr.h"

class UMovieSceneSection;
class UMovieSceneSequence;
class UMovieSceneTrack;

// What changed in the focused movie scene, so that views and evaluation can refresh.
enum class EMovieSceneDataChangeType : uint8
{
	TrackValueChanged,
	TrackValueChangedRefreshImmediately,
	MovieSceneStructureItemAdded,
	MovieSceneStructureItemRemoved,
	MovieSceneStructureItemsChanged,
	ActiveMovieSceneChanged,
	RefreshAllImmediately,
	Unknown,
	RefreshTree,
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnMovieSceneDataChanged, EMovieSceneDataChangeType);

// The Sequencer editor of one sequence, as track editors see it.
class ISequencer
{
public:
	virtual ~ISequencer() = default;

	virtual UMovieSceneSequence* GetRootMovieSceneSequence() const = 0;
	virtual UMovieSceneSequence* GetFocusedMovieSceneSequence() const = 0;

	// A track was added to the focused movie scene (with the binding it animates, if any).
	virtual void OnAddTrack(const TWeakObjectPtr<UMovieSceneTrack>& InTrack, const FGuid& ObjectBinding) = 0;
	virtual void NotifyMovieSceneDataChanged(EMovieSceneDataChangeType DataChangeType) = 0;
	virtual FOnMovieSceneDataChanged& OnMovieSceneDataChanged() = 0;

	virtual void EmptySelection() = 0;
	virtual void SelectSection(UMovieSceneSection* Section) = 0;
	virtual void GetSelectedSections(TArray<UMovieSceneSection*>& OutSelectedSections) const = 0;
	// Makes the selected sections flash, to draw the eye to them.
	virtual void ThrobSectionSelection() = 0;

	// The time cursor, in the root sequence's tick resolution.
	virtual FQualifiedFrameTime GetGlobalTime() const = 0;
	// Moves the time cursor and evaluates the sequence there, as a scrub does.
	virtual void SetGlobalTime(FFrameTime Time) = 0;
};
