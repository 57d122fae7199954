#include "MovieScene/CorvaneCUEMovieSceneTrackInstance.h"

#include "CorvaneCUEDataAsset.h"
#include "CorvaneDMXSubsystem.h"
#include "EntitySystem/MovieSceneEntitySystemLinker.h"
#include "Kismet/KismetMathLibrary.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"

#include <cmath>
#include <limits>

IMPLEMENT_CLASS(UCorvaneCUEMovieSceneTrackInstance)
{
	PROPERTY(LastTrackInstanceInput).Flags(CPF_Transient | CPF_Protected);
}

namespace
{
// An open bound stands for the farthest frame on its side.
constexpr int64 OpenBoundFrames = std::numeric_limits<int32>::max();

// The stretch of sequence time the whole CUE is spread over, as plain numbers: the untrimmed
// extent when both bounds are closed, else the section's own frames with open ends far away.
// Kept in 64 bits, where an inclusive bound at the largest frame still has a frame after it.
void GetMappingRange(const UCorvaneCUEMovieSceneSection& Section, int64& OutLower, int64& OutUpper)
{
	const TRange<FFrameNumber> Bounds = Section.GetResizeBounds().GetValue();
	if (Bounds.HasLowerBound() && Bounds.HasUpperBound())
	{
		OutLower = Bounds.GetLowerBoundValue().Value;
		OutUpper = Bounds.GetUpperBoundValue().Value;
		return;
	}
	const TRange<FFrameNumber> Range = Section.GetRange();
	const TRangeBound<FFrameNumber>& Lower = Range.GetLowerBound();
	const TRangeBound<FFrameNumber>& Upper = Range.GetUpperBound();
	OutLower = Lower.IsOpen() ? -OpenBoundFrames : int64(Lower.GetValue().Value) + (Lower.IsExclusive() ? 1 : 0);
	OutUpper = Upper.IsOpen() ? OpenBoundFrames : int64(Upper.GetValue().Value) + (Upper.IsInclusive() ? 1 : 0);
}
} // namespace

void UCorvaneCUEMovieSceneTrackInstance::OnInputAdded(const FMovieSceneTrackInstanceInput& InInput)
{
	LastTrackInstanceInput = InInput;
}

void UCorvaneCUEMovieSceneTrackInstance::OnInputRemoved(const FMovieSceneTrackInstanceInput& InInput)
{
	// Sections still active stay silent: only an input added later plays again.
	if (InInput.IsSameInput(LastTrackInstanceInput))
	{
		LastTrackInstanceInput.Section = nullptr;
	}
}

void UCorvaneCUEMovieSceneTrackInstance::OnAnimate()
{
	for (const FMovieSceneTrackInstanceInput& Input : GetInputs())
	{
		if (Input.IsSameInput(LastTrackInstanceInput) && UpdateFromInput(Input))
		{
			DriveAllFixtures();
		}
	}
}

bool UCorvaneCUEMovieSceneTrackInstance::UpdateFromInput(const FMovieSceneTrackInstanceInput& Input)
{
	const UCorvaneCUEMovieSceneSection* Section = Cast<UCorvaneCUEMovieSceneSection>(Input.Section.Get());
	if (!IsValid(Section))
	{
		return false;
	}
	CUEDataAsset = Section->GetCUEDataAsset();
	const UCorvaneCUEDataAsset* Asset = CUEDataAsset.Get();
	if (!IsValid(Asset))
	{
		return false;
	}
	Brightness = FMath::Clamp(Section->GetBrightnessMultiplier(), 0.0f, 1.0f);

	const UE::MovieScene::FInstanceRegistry* Registry = GetLinker() ? GetLinker()->GetInstanceRegistry() : nullptr;
	if (!Registry || !Registry->IsHandleValid(Input.InstanceHandle))
	{
		return false;
	}
	const FFrameNumber Time = Registry->GetInstance(Input.InstanceHandle).GetContext().GetTime().GetFrame();

	int64 Lower = 0;
	int64 Upper = 0;
	GetMappingRange(*Section, Lower, Upper);
	CUETime = static_cast<float>(UKismetMathLibrary::MapRangeClamped(Time.Value, double(Lower), double(Upper), 0.0, Asset->GetDurationSeconds()));
	return true;
}

void UCorvaneCUEMovieSceneTrackInstance::DriveAllFixtures()
{
	UCorvaneDMXSubsystem* Subsystem = UCorvaneDMXSubsystem::Get();
	if (!Subsystem)
	{
		return;
	}
	Subsystem->SetMovieSceneCUETrackInstance(this);
	Subsystem->TickAllCVDMXComponents();
	Subsystem->SetMovieSceneCUETrackInstance(nullptr);
}

bool UCorvaneCUEMovieSceneTrackInstance::GetDMXData(int32 Universe, TArray<uint8>& OutData) const
{
	const UCorvaneCUEDataAsset* Asset = CUEDataAsset.Get();
	if (!IsValid(Asset))
	{
		return false;
	}
	const double FrameTime = UKismetMathLibrary::MapRangeClamped(CUETime, 0.0, Asset->GetDurationSeconds(), 0.0, Asset->LastFrameIndex);
	// Halves round up; the mapping is clamped between 0 and LastFrameIndex, so the frame fits.
	const int32 Frame = static_cast<int32>(std::floor(FrameTime + 0.5));
	const FCorvaneCUEDataAssetRow* Row = Asset->FindRow(Frame, Universe);
	if (!Row)
	{
		return false;
	}
	OutData = Row->DMXData;
	if (Brightness != 1.0f)
	{
		for (uint8& Value : OutData)
		{
			Value = static_cast<uint8>(static_cast<float>(Value) * Brightness);
		}
	}
	return true;
}
