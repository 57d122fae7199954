#pragma once

#include "ISequencerSection.h"
#include "Misc/Optional.h"
#include "UObject/WeakObjectPtr.h"

class UCorvaneCUEMovieSceneSection;

// How Sequencer shows a CUE section: its background, a label naming its CUE asset, and edge
// drags that trim the section inside its CUE.
class FCorvaneCUEMovieSceneSectionEditor : public ISequencerSection
{
public:
	// A section of another class leaves the editor without a section: it shows and trims nothing.
	explicit FCorvaneCUEMovieSceneSectionEditor(UMovieSceneSection& InSection);

	UMovieSceneSection* GetSectionObject() override;
	int32 OnPaintSection(FSequencerSectionPainter& InPainter) const override;
	// A white border in the section's tint (desaturated) around the label; the label and its
	// tooltip name the CUE asset as it is whenever they are read.
	TSharedRef<SWidget> GenerateSectionWidget() override;
	void BeginResizeSection() override;
	// Only after a begin: the dragged edge stops at the ends of the CUE, and the trim offsets follow.
	void ResizeSection(ESequencerSectionResizeMode ResizeMode, FFrameNumber ResizeTime) override;

private:
	TWeakObjectPtr<UCorvaneCUEMovieSceneSection> Section;
	FText PlaceholderText;
	// The offsets when the first resize began; only its being set matters.
	TOptional<TPair<FFrameNumber, FFrameNumber>> ResizeStartOffsets;
};
