#pragma once

#include "CoreMinimal.h"

class UMovieSceneSection;

// Paints one section in its row. Nothing is drawn: each box painted is recorded, in order, so
// that whoever drives the editor can see what the section looks like.
class FSequencerSectionPainter
{
public:
	struct FPaintedBox
	{
		int32 LayerId = 0;
		FLinearColor Tint;
	};

	// Lets tests paint a section as Sequencer would, and read the boxes painted.
	explicit FSequencerSectionPainter(UMovieSceneSection& InSection, int32 InLayerId = 0) : Section(InSection), LayerId(InLayerId) {}

	// The standard background: one box, tinted with the section's colour tint, on the painter's
	// layer. Returns that layer.
	int32 PaintSectionBackground();

	const TArray<FPaintedBox>& GetPaintedBoxes() const { return PaintedBoxes; }

	// The section being painted.
	UMovieSceneSection& Section;
	// The layer the section paints on.
	int32 LayerId;

private:
	TArray<FPaintedBox> PaintedBoxes;
};
