#pragma once

#include "UObject/Reflection.h"

class UMovieSceneSection;

// A line of a movie scene that holds sections. Subclasses keep the sections.
class UMovieSceneTrack : public UObject
{
	DECLARE_CLASS(UMovieSceneTrack, UObject)

public:
	virtual void AddSection(UMovieSceneSection& Section) {}
	virtual void RemoveSection(UMovieSceneSection& Section) {}
	virtual void RemoveSectionAt(int32 SectionIndex) {}
	virtual bool HasSection(const UMovieSceneSection& Section) const { return GetAllSections().Contains(const_cast<UMovieSceneSection*>(&Section)); }
	virtual bool IsEmpty() const { return GetAllSections().IsEmpty(); }
	virtual const TArray<UMovieSceneSection*>& GetAllSections() const;
	// A new section of the track's kind, outered to the track; not yet added.
	virtual UMovieSceneSection* CreateNewSection() { return nullptr; }
	virtual bool SupportsMultipleRows() const { return false; }

	// Lets tests read the tint a track was given.
	FColor GetColorTint() const { return TrackTint; }
	void SetColorTint(const FColor& InTrackTint) { TrackTint = InTrackTint; }

	// The name Sequencer shows: the default one unless the track can be renamed.
	virtual FText GetDisplayName() const { return GetDefaultDisplayName(); }
	virtual FText GetDefaultDisplayName() const { return FText::FromString(GetClass()->GetName()); }

protected:
	FColor TrackTint = FColor(0, 0, 0, 0);
};

// A track the user may rename in Sequencer.
class UMovieSceneNameableTrack : public UMovieSceneTrack
{
	DECLARE_CLASS(UMovieSceneNameableTrack, UMovieSceneTrack)

public:
	FText GetDisplayName() const override { return DisplayName.IsEmpty() ? GetDefaultDisplayName() : DisplayName; }
	virtual void SetDisplayName(const FText& NewDisplayName);
	virtual bool CanRename() const { return true; }

private:
	FText DisplayName;
};
