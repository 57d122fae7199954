#pragma once

#include "MovieSceneTrack.h"

// A root track of a level sequence whose sections each play a CUE on the rig. Every section added
// opens a row of its own.
class UCorvaneCUEMovieSceneTrack : public UMovieSceneNameableTrack
{
	DECLARE_CLASS(UCorvaneCUEMovieSceneTrack, UMovieSceneNameableTrack)

public:
	UCorvaneCUEMovieSceneTrack();

	void AddSection(UMovieSceneSection& Section) override;
	void RemoveSection(UMovieSceneSection& Section) override;
	void RemoveSectionAt(int32 SectionIndex) override;
	bool HasSection(const UMovieSceneSection& Section) const override;
	bool IsEmpty() const override;
	const TArray<UMovieSceneSection*>& GetAllSections() const override { return MovieSceneSections; }
	UMovieSceneSection* CreateNewSection() override;
	bool SupportsMultipleRows() const override { return true; }
	FText GetDefaultDisplayName() const override;

protected:
	TArray<UMovieSceneSection*> MovieSceneSections;
};
