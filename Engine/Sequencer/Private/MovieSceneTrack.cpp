#include "MovieSceneTrack.h"

#include "MovieSceneSection.h"

IMPLEMENT_CLASS(UMovieSceneTrack)
{
	PROPERTY(TrackTint).Flags(CPF_Edit).Category("Track");
}

IMPLEMENT_CLASS(UMovieSceneNameableTrack)
{
	PROPERTY(DisplayName).Flags(CPF_Edit).Category("Track");
}

const TArray<UMovieSceneSection*>& UMovieSceneTrack::GetAllSections() const
{
	static const TArray<UMovieSceneSection*> NoSections;
	return NoSections;
}

int32 UMovieSceneTrack::GetMaxRowIndex() const
{
	int32 MaxRowIndex = 0;
	for (const UMovieSceneSection* Section : GetAllSections())
	{
		if (Section && Section->GetRowIndex() > MaxRowIndex)
		{
			MaxRowIndex = Section->GetRowIndex();
		}
	}
	return MaxRowIndex;
}

void UMovieSceneNameableTrack::SetDisplayName(const FText& NewDisplayName)
{
	if (NewDisplayName.EqualTo(DisplayName))
	{
		return;
	}
	Modify();
	DisplayName = NewDisplayName;
}
