#pragma once

#include "Misc/FrameRate.h"
#include "Misc/Optional.h"
#include "MovieSceneFrameMigration.h"
#include "MovieSceneTimeHelpers.h"
#include "UObject/Reflection.h"

class UMovieScene;
class UMovieSceneTrack;

// A stretch of a track in sequence time (ticks of the movie scene's tick resolution), on one row
// of its track.
class UMovieSceneSection : public UObject
{
	DECLARE_CLASS(UMovieSceneSection, UObject)

public:
	UMovieSceneSection();

	TRange<FFrameNumber> GetRange() const { return SectionRange.Value; }
	// Refuses (with a failed ensure) a range whose lower value lies above its upper value, and
	// does nothing while the section cannot be modified.
	virtual void SetRange(const TRange<FFrameNumber>& NewRange);
	virtual void SetStartFrame(TRangeBound<FFrameNumber> NewStartFrame);
	virtual void SetEndFrame(TRangeBound<FFrameNumber> NewEndFrame);
	bool HasStartFrame() const { return SectionRange.Value.HasLowerBound(); }
	bool HasEndFrame() const { return SectionRange.Value.HasUpperBound(); }
	// The first frame inside and the first frame past the end; both need a closed bound.
	FFrameNumber GetInclusiveStartFrame() const { return UE::MovieScene::DiscreteInclusiveLower(SectionRange.Value); }
	FFrameNumber GetExclusiveEndFrame() const { return UE::MovieScene::DiscreteExclusiveUpper(SectionRange.Value); }

	int32 GetRowIndex() const { return RowIndex; }
	void SetRowIndex(int32 NewRowIndex) { RowIndex = NewRowIndex; }
	FColor GetColorTint() const { return ColorTint; }
	void SetColorTint(const FColor& InColorTint) { ColorTint = InColorTint; }
	bool IsActive() const { return bIsActive; }
	// Let tests switch a section off or lock it, as the details panel does through the properties.
	void SetIsActive(bool bInIsActive);
	void SetIsLocked(bool bInIsLocked);

	// Locked, or inside a read-only movie scene: edits are refused.
	bool IsReadOnly() const;
	// Modify, unless the section is read-only; returns whether the edit may go ahead.
	bool TryModify(bool bAlwaysMarkDirty = true);
	// The details panel edits nothing of a read-only section but the lock of a locked one (so that
	// it can be unlocked); a section of a read-only movie scene not even that.
	bool CanEditChange(const FProperty* InProperty) const override;

	// The range the section would take to show all of its content, if it knows one.
	virtual TOptional<TRange<FFrameNumber>> GetAutoSizeRange() const { return TOptional<TRange<FFrameNumber>>(); }
	// How far into its content the section starts, if it knows.
	virtual TOptional<FFrameTime> GetOffsetTime() const { return TOptional<FFrameTime>(); }

	// Places a new section at [StartTime, StartTime + Duration): on the first row where it
	// overlaps nothing, or, on a single-row track, after the sections it would overlap.
	virtual void InitialPlacement(const TArray<UMovieSceneSection*>& Sections, FFrameNumber InStartTime, int32 Duration, bool bAllowMultipleRows);
	// Places it on the given row (INDEX_NONE: the first free one); sections at or below that row
	// move down one row when it would overlap them.
	virtual void InitialPlacementOnRow(const TArray<UMovieSceneSection*>& Sections, FFrameNumber InStartTime, int32 Duration, int32 InRowIndex);
	// The first other section on this section's row (moved down TrackDelta rows and later by
	// TimeDelta) whose range overlaps it.
	virtual const UMovieSceneSection* OverlapsWithSections(const TArray<UMovieSceneSection*>& Sections, int32 TrackDelta = 0, int32 TimeDelta = 0) const;

protected:
	FMovieSceneFrameRange SectionRange;
	int32 RowIndex = 0;
	bool bIsActive = true;
	bool bIsLocked = false;
	FColor ColorTint = FColor(0, 0, 0, 0);
};
