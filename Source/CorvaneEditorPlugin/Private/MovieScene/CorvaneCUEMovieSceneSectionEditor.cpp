/*
 * Draws CUE sections in the Sequencer as a tinted border with a label, and turns edge drags into
 * trims against the CUE's full extent. BeginResizeSection records the offsets that ResizeSection
 * depends on. ResizeSection clamps the drag to the CUE's bounds, lets the base class move the
 * edge, and then stores the new distance from that bound as a start or end frame offset. A section
 * of another class casts to null, and every method then does nothing.
 */
#include "MovieScene/CorvaneCUEMovieSceneSectionEditor.h"

#include "CorvaneCUEDataAsset.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"
#include "SequencerSectionPainter.h"
#include "Styling/AppStyle.h"
#include "Widgets/SBorder.h"
#include "Widgets/STextBlock.h"

FCorvaneCUEMovieSceneSectionEditor::FCorvaneCUEMovieSceneSectionEditor(UMovieSceneSection& InSection)
	: Section(Cast<UCorvaneCUEMovieSceneSection>(&InSection)), PlaceholderText(FText::AsCultureInvariant("set CUE DataAsset..."))
{
}

UMovieSceneSection* FCorvaneCUEMovieSceneSectionEditor::GetSectionObject()
{
	return Section.Get();
}

int32 FCorvaneCUEMovieSceneSectionEditor::OnPaintSection(FSequencerSectionPainter& InPainter) const
{
	// Only the background is painted here; the label is the widget built in GenerateSectionWidget.
	return InPainter.PaintSectionBackground();
}

TSharedRef<SWidget> FCorvaneCUEMovieSceneSectionEditor::GenerateSectionWidget()
{
	const UCorvaneCUEMovieSceneSection* CUESection = Section.Get();
	if (!CUESection)
	{
		return SNullWidget::NullWidget;
	}
	// The label holds the section weakly: the widget may be kept after the section is gone.
	const TAttribute<FText> Label = TAttribute<FText>::CreateLambda([WeakSection = Section, Placeholder = PlaceholderText] {
		const UCorvaneCUEMovieSceneSection* LabelledSection = WeakSection.Get();
		const UCorvaneCUEDataAsset* Asset = LabelledSection ? LabelledSection->GetCUEDataAsset() : nullptr;
		// The attribute is evaluated on each use, so the label follows a change of CUE asset, or
		// shows the placeholder when there is none.
		return IsValid(Asset) ? FText::FromString(Asset->GetName()) : Placeholder;
	});
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush("WhiteBrush"))
		.BorderBackgroundColor(FLinearColor(CUESection->GetColorTint()).Desaturate(0.8f))[SNew(STextBlock).Text(Label).ToolTipText(Label)];
}

void FCorvaneCUEMovieSceneSectionEditor::BeginResizeSection()
{
	UCorvaneCUEMovieSceneSection* CUESection = Section.Get();
	if (!CUESection)
	{
		return;
	}
	// ResizeSection does nothing until these offsets are set.
	ResizeStartOffsets = TPair<FFrameNumber, FFrameNumber>{CUESection->GetStartFrameOffset(), CUESection->GetEndFrameOffset()};
	CUESection->UpdateEndFrameOffset();
}

void FCorvaneCUEMovieSceneSectionEditor::ResizeSection(ESequencerSectionResizeMode ResizeMode, FFrameNumber ResizeTime)
{
	UCorvaneCUEMovieSceneSection* CUESection = Section.Get();
	if (!ResizeStartOffsets.IsSet() || !CUESection)
	{
		return;
	}
	// The whole CUE in sequence time, taken before the drag moves anything.
	const TOptional<TRange<FFrameNumber>> ResizeBounds = CUESection->GetResizeBounds();
	// Clamping needs both ends of the bounds, since an open side has nothing to clamp to.
	const bool bClosedBounds = ResizeBounds.IsSet() && ResizeBounds->HasLowerBound() && ResizeBounds->HasUpperBound();
	if (bClosedBounds)
	{
		// With bounds [100, 400], a drag to 50 becomes 100.
		ResizeTime = FMath::Clamp(ResizeTime, ResizeBounds->GetLowerBoundValue(), ResizeBounds->GetUpperBoundValue());
	}
	ISequencerSection::ResizeSection(ResizeMode, ResizeTime);
	// Where the CUE's extent is open there is nothing to measure a trim against: offsets stay.
	if (bClosedBounds)
	{
		const TRange<FFrameNumber> NewRange = CUESection->GetRange();
		if (ResizeMode == SSRM_LeadingEdge && NewRange.HasLowerBound())
		{
			// If the new start is 130 and the lower bound 100, the start offset becomes 30.
			CUESection->SetStartFrameOffset(NewRange.GetLowerBoundValue() - ResizeBounds->GetLowerBoundValue());
		}
		else if (ResizeMode == SSRM_TrailingEdge && NewRange.HasUpperBound())
		{
			// If the upper bound is 400 and the new end 350, the end offset becomes 50.
			CUESection->SetEndFrameOffset(ResizeBounds->GetUpperBoundValue() - NewRange.GetUpperBoundValue());
		}
	}
	CUESection->UpdateEndFrameOffset();
}
