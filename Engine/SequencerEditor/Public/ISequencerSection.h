#pragma once

#include "Misc/FrameNumber.h"
#include "Templates/SharedPointer.h"
#include "Widgets/SWidget.h"

class FSequencerSectionPainter;
class UMovieSceneSection;

enum ESequencerSectionResizeMode
{
	SSRM_LeadingEdge,
	SSRM_TrailingEdge,
};

// How Sequencer shows and edits one section.
class ISequencerSection
{
public:
	virtual ~ISequencerSection() = default;

	virtual UMovieSceneSection* GetSectionObject() = 0;

	// Paints the section's area; returns the last layer painted on.
	virtual int32 OnPaintSection(FSequencerSectionPainter& InPainter) const = 0;
	// The widget shown on top of the painted section; none by default.
	virtual TSharedRef<SWidget> GenerateSectionWidget() { return SNullWidget::NullWidget; }

	// A drag of an edge begins; resizes follow.
	virtual void BeginResizeSection() {}
	// Moves the dragged edge to ResizeTime: the leading edge becomes an inclusive start at most
	// one frame before the end; the trailing edge an exclusive end no earlier than the start.
	virtual void ResizeSection(ESequencerSectionResizeMode ResizeMode, FFrameNumber ResizeTime);
};
