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

void UMovieSceneNameableTrack::SetDisplayName(const FText& NewDisplayName)
{
	if (NewDisplayName.EqualTo(DisplayName))
	{
		return;
	}
	Modify();
	DisplayName = NewDisplayName;
}
