#include "MovieScene/CorvaneCUEMovieSceneTrack.h"

#include "CorvanePluginSettings.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"

IMPLEMENT_CLASS(UCorvaneCUEMovieSceneTrack)
{
	PROPERTY(MovieSceneSections).Flags(CPF_Protected);
}

UCorvaneCUEMovieSceneTrack::UCorvaneCUEMovieSceneTrack()
{
	SetColorTint(UCorvanePluginSettings::Get()->MovieSceneTintColor);
}

void UCorvaneCUEMovieSceneTrack::AddSection(UMovieSceneSection& Section)
{
	Section.SetRowIndex(MovieSceneSections.Num());
	MovieSceneSections.Add(&Section);
}

void UCorvaneCUEMovieSceneTrack::RemoveSection(UMovieSceneSection& Section)
{
	MovieSceneSections.Remove(&Section);
}

void UCorvaneCUEMovieSceneTrack::RemoveSectionAt(int32 SectionIndex)
{
	if (MovieSceneSections.IsValidIndex(SectionIndex))
	{
		MovieSceneSections.RemoveAt(SectionIndex);
	}
}

bool UCorvaneCUEMovieSceneTrack::HasSection(const UMovieSceneSection& Section) const
{
	return MovieSceneSections.Contains(const_cast<UMovieSceneSection*>(&Section));
}

bool UCorvaneCUEMovieSceneTrack::IsEmpty() const
{
	return MovieSceneSections.IsEmpty();
}

UMovieSceneSection* UCorvaneCUEMovieSceneTrack::CreateNewSection()
{
	return NewObject<UCorvaneCUEMovieSceneSection>(this, NAME_None, RF_Transactional);
}

FText UCorvaneCUEMovieSceneTrack::GetDefaultDisplayName() const
{
	return INVTEXT("Corvane CUE");
}
