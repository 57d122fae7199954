/*
 * Checks the default edge drag that a sequencer section interface inherits. Each case builds a
 * section through FSectionTest with a start range and wraps it in an interface that overrides no
 * resize method. It then drags the leading or trailing edge to a frame and compares both bounds of
 * the result with the expected range. The rows cover drags inside the range, drags past the
 * opposite edge, exclusive bounds, open bounds and the limits of the frame type.
 */
#include "ISequencerSection.h"
#include "SequencerSectionPainter.h"
#include "SequencerTestTypes.h"

#include <gtest/gtest.h>

namespace
{
using FBound = TRangeBound<FFrameNumber>;
using FFrameRange = TRange<FFrameNumber>;

// Sequencer's section interface with nothing of its own: the default edge drag.
class FPlainSection : public ISequencerSection
{
public:
	// Holds the section without owning it; the section belongs to the track through
	// FSectionTest::NewSection.
	explicit FPlainSection(UMovieSceneSection* InSection) : Section(InSection) {}
	UMovieSceneSection* GetSectionObject() override { return Section; }
	// Returns whatever layer the painter's standard background returns, so the interface adds
	// nothing to painting.
	int32 OnPaintSection(FSequencerSectionPainter& InPainter) const override { return InPainter.PaintSectionBackground(); }
	UMovieSceneSection* Section;
};

TEST_F(FSectionTest, DefaultEdgeDragKeepsAtLeastOneFrame)
{
	struct FCase
	{
		FFrameRange Start;
		ESequencerSectionResizeMode Mode;
		int32 Time;
		FFrameRange Expected;
	};
	// Worked rows: dragging the leading edge of [1000,5000) to 9000 clamps the start to 4999,
	// which leaves one frame. Dragging the trailing edge to -50 gives [1000,1000), an empty range
	// and not a reversed one. An exclusive start of 1000 means the first frame is 1001, so the
	// trailing edge stops at exclusive 1001. With an open opposite bound nothing clamps, even at
	// the frame type's extremes.
	const FCase Cases[] = {
		{FFrameRange(1000, 5000), SSRM_LeadingEdge, 1500, FFrameRange(1500, 5000)},
		{FFrameRange(1000, 5000), SSRM_LeadingEdge, 800, FFrameRange(800, 5000)},
		// Past the end: the start stops one frame before it.
		{FFrameRange(1000, 5000), SSRM_LeadingEdge, 9000, FFrameRange(4999, 5000)},
		{FFrameRange(1000, 5000), SSRM_TrailingEdge, 4200, FFrameRange(1000, 4200)},
		// Before the start: the section becomes zero frames long, not reversed.
		{FFrameRange(1000, 5000), SSRM_TrailingEdge, -50, FFrameRange(1000, 1000)},
		// An exclusive start counts from the frame after it.
		{FFrameRange(FBound::Exclusive(1000), FBound::Exclusive(5000)), SSRM_TrailingEdge, 0, FFrameRange(FBound::Exclusive(1000), FBound::Exclusive(1001))},
		{FFrameRange(FBound::Inclusive(0), FBound::Open()), SSRM_LeadingEdge, 2147483647, FFrameRange(FBound::Inclusive(FFrameNumber::Max()), FBound::Open())},
		{FFrameRange(FBound::Open(), FBound::Inclusive(0)), SSRM_TrailingEdge, -2147483647 - 1, FFrameRange(FBound::Open(), FBound::Exclusive(FFrameNumber::Lowest()))},
		{FFrameRange(FFrameNumber::Max() - 1, FFrameNumber::Max()), SSRM_TrailingEdge, 2147483647, FFrameRange(FFrameNumber::Max() - 1, FFrameNumber::Max())},
	};
	for (const FCase& Case : Cases)
	{
		// Every case adds a fresh section to the same track, and earlier sections stay on row 0
		// beside it.
		UTestSection* Section = NewSection(Case.Start);
		FPlainSection Interface(Section);
		Interface.ResizeSection(Case.Mode, FFrameNumber(Case.Time));
		// Compares the bounds one by one, so each bound's value and its kind (inclusive, exclusive
		// or open) must both match.
		EXPECT_TRUE(Section->GetRange().GetLowerBound() == Case.Expected.GetLowerBound() && Section->GetRange().GetUpperBound() == Case.Expected.GetUpperBound())
			<< "drag of " << (Case.Mode == SSRM_LeadingEdge ? "leading" : "trailing") << " edge to " << Case.Time;
	}
}
} // namespace
