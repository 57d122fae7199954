#include "MovieSceneSection.h"

#include "MovieScene.h"

IMPLEMENT_CLASS(UMovieSceneSection)
{
	PROPERTY(SectionRange).Flags(CPF_Edit).Category("Section");
	PROPERTY(RowIndex);
	PROPERTY(bIsActive).Flags(CPF_Edit).Category("Section");
	PROPERTY(bIsLocked).Flags(CPF_Edit).Category("Section");
	PROPERTY(ColorTint).Flags(CPF_Edit).Category("Section");
}

namespace
{
// Lower above upper: nothing can lie inside, and every frame mapping would run backwards.
bool BoundsInOrder(const TRangeBound<FFrameNumber>& Lower, const TRangeBound<FFrameNumber>& Upper)
{
	return Lower.IsOpen() || Upper.IsOpen() || Lower.GetValue() <= Upper.GetValue();
}
} // namespace

UMovieSceneSection::UMovieSceneSection()
{
	SectionRange.Value = TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(0));
}

void UMovieSceneSection::SetRange(const TRange<FFrameNumber>& NewRange)
{
	if (!ensureMsgf(BoundsInOrder(NewRange.GetLowerBound(), NewRange.GetUpperBound()), "A section range must not end before it starts"))
	{
		return;
	}
	if (TryModify())
	{
		SectionRange.Value = NewRange;
	}
}

void UMovieSceneSection::SetStartFrame(TRangeBound<FFrameNumber> NewStartFrame)
{
	if (!ensureMsgf(BoundsInOrder(NewStartFrame, SectionRange.Value.GetUpperBound()), "A section cannot start after its end"))
	{
		return;
	}
	if (TryModify())
	{
		SectionRange.Value.SetLowerBound(NewStartFrame);
	}
}

void UMovieSceneSection::SetEndFrame(TRangeBound<FFrameNumber> NewEndFrame)
{
	if (!ensureMsgf(BoundsInOrder(SectionRange.Value.GetLowerBound(), NewEndFrame), "A section cannot end before its start"))
	{
		return;
	}
	if (TryModify())
	{
		SectionRange.Value.SetUpperBound(NewEndFrame);
	}
}

void UMovieSceneSection::SetIsActive(bool bInIsActive)
{
	if (TryModify())
	{
		bIsActive = bInIsActive;
	}
}

void UMovieSceneSection::SetIsLocked(bool bInIsLocked)
{
	// Unlocking must stay possible, so the lock itself is not subject to it.
	Modify();
	bIsLocked = bInIsLocked;
}

bool UMovieSceneSection::IsReadOnly() const
{
	const UMovieScene* MovieScene = GetTypedOuter<UMovieScene>();
	return bIsLocked || (MovieScene && MovieScene->IsReadOnly());
}

bool UMovieSceneSection::CanEditChange(const FProperty* InProperty) const
{
	const UMovieScene* MovieScene = GetTypedOuter<UMovieScene>();
	if (MovieScene && MovieScene->IsReadOnly())
	{
		return false;
	}
	return !bIsLocked || (InProperty && InProperty->GetFName() == FName("bIsLocked"));
}

bool UMovieSceneSection::TryModify(bool bAlwaysMarkDirty)
{
	if (IsReadOnly())
	{
		return false;
	}
	Modify(bAlwaysMarkDirty);
	return true;
}

void UMovieSceneSection::InitialPlacement(const TArray<UMovieSceneSection*>& Sections, FFrameNumber InStartTime, int32 Duration, bool bAllowMultipleRows)
{
	ensureMsgf(Duration >= 0, "A section cannot be placed with a negative duration");
	SectionRange.Value = TRange<FFrameNumber>(InStartTime, InStartTime + FFrameNumber(Duration < 0 ? 0 : Duration));
	RowIndex = 0;
	if (bAllowMultipleRows)
	{
		while (OverlapsWithSections(Sections) != nullptr)
		{
			++RowIndex;
		}
		return;
	}
	// One row: step past each section it overlaps. A move that gets nowhere (at the largest
	// frame) ends the search rather than looping.
	while (const UMovieSceneSection* Overlapped = OverlapsWithSections(Sections))
	{
		const FFrameNumber Before = GetInclusiveStartFrame();
		const FFrameNumber Delta = Overlapped->HasEndFrame() ? Overlapped->GetExclusiveEndFrame() - Before : FFrameNumber(0);
		if (Delta <= FFrameNumber(0))
		{
			break;
		}
		SectionRange.Value = TRange<FFrameNumber>(Before + Delta, GetExclusiveEndFrame() + Delta);
		if (GetInclusiveStartFrame() == Before)
		{
			break;
		}
	}
}

void UMovieSceneSection::InitialPlacementOnRow(const TArray<UMovieSceneSection*>& Sections, FFrameNumber InStartTime, int32 Duration, int32 InRowIndex)
{
	ensureMsgf(Duration >= 0, "A section cannot be placed with a negative duration");
	SectionRange.Value = TRange<FFrameNumber>(InStartTime, InStartTime + FFrameNumber(Duration < 0 ? 0 : Duration));
	RowIndex = InRowIndex;
	if (RowIndex == INDEX_NONE)
	{
		RowIndex = 0;
		while (OverlapsWithSections(Sections) != nullptr)
		{
			++RowIndex;
		}
	}
	if (OverlapsWithSections(Sections) != nullptr)
	{
		for (UMovieSceneSection* Other : Sections)
		{
			if (Other && Other != this && Other->GetRowIndex() >= RowIndex)
			{
				Other->SetRowIndex(Other->GetRowIndex() + 1);
			}
		}
	}
}

const UMovieSceneSection* UMovieSceneSection::OverlapsWithSections(const TArray<UMovieSceneSection*>& Sections, int32 TrackDelta, int32 TimeDelta) const
{
	const int32 NewRowIndex = RowIndex + TrackDelta;
	TRange<FFrameNumber> Shifted = SectionRange.Value;
	if (Shifted.HasLowerBound())
	{
		Shifted.SetLowerBoundValue(Shifted.GetLowerBoundValue() + TimeDelta);
	}
	if (Shifted.HasUpperBound())
	{
		Shifted.SetUpperBoundValue(Shifted.GetUpperBoundValue() + TimeDelta);
	}
	for (const UMovieSceneSection* Section : Sections)
	{
		if (Section && Section != this && Section->GetRowIndex() == NewRowIndex && Shifted.Overlaps(Section->GetRange()))
		{
			return Section;
		}
	}
	return nullptr;
}
