/*
 * Stores a spline as a curve of positions keyed by input value, and answers location, tangent,
 * direction and rotation queries at a key, a point index or a time. Eval and EvalDerivative find
 * the segment around a key with FindSegment, then interpolate it as constant, linear or cubic
 * Hermite, with tangents scaled by the segment's key span. USplineComponent keeps its points at
 * keys 0, 1, 2, and so on. After an edit it calls UpdateSpline, which sets or clears the loop
 * segment and recomputes the automatic tangents. Edits made with bUpdateSpline false leave the
 * tangents as they were until the next UpdateSpline.
 */
#include "Components/SplineComponent.h"

#include "Math/RotationMatrix.h"
#include "WorldReflection.h"

IMPLEMENT_ENUM(EInterpCurveMode, INTERP_CURVE_MODE_ENUMERATORS)

IMPLEMENT_STRUCT(FInterpCurvePointVector)
{
	PROPERTY(InVal).Flags(CPF_Edit);
	PROPERTY(OutVal).Flags(CPF_Edit);
	PROPERTY(ArriveTangent).Flags(CPF_Edit);
	PROPERTY(LeaveTangent).Flags(CPF_Edit);
	PROPERTY(InterpMode).Flags(CPF_Edit);
}

IMPLEMENT_STRUCT(FInterpCurveVector)
{
	PROPERTY(Points).Flags(CPF_Edit);
	PROPERTY(bIsLooped).Flags(CPF_Edit);
	PROPERTY(LoopKeyOffset).Flags(CPF_Edit);
}

IMPLEMENT_CLASS(USplineComponent)
{
	PROPERTY(Position).Flags(CPF_Edit).Category("Points");
	PROPERTY(bClosedLoop).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Spline");
	PROPERTY(bStationaryEndpoints).Flags(CPF_Edit).Category("Spline");
	PROPERTY(Duration).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Spline");
}

namespace
{
// The engine's Hermite basis, with the blend weights in single precision as it computes them.
FVector CubicInterp(const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1, float A)
{
	const float A2 = A * A;
	const float A3 = A2 * A;
	// The weights give P0 at A=0 and P1 at A=1. At A=0.5 they are 0.5 for P0, 0.125 for T0, -0.125
	// for T1 and 0.5 for P1.
	return (P0 * ((2 * A3) - (3 * A2) + 1)) + (T0 * (A3 - (2 * A2) + A)) + (T1 * (A3 - A2)) + (P1 * ((-2 * A3) + (3 * A2)));
}

FVector CubicInterpDerivative(const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1, float A)
{
	// This is the Hermite basis differentiated in A, written as aA²+bA+c. It gives T0 at A=0 and
	// T1 at A=1.
	const FVector a = P0 * 6.0 + T0 * 3.0 + T1 * 3.0 - P1 * 6.0;
	const FVector b = P0 * -6.0 - T0 * 4.0 - T1 * 2.0 + P1 * 6.0;
	const FVector c = T0;
	const float A2 = A * A;
	return (a * A2) + (b * A) + c;
}

EInterpCurveMode ToInterpMode(ESplinePointType::Type Type)
{
	switch (Type)
	{
	case ESplinePointType::Linear:
		return CIM_Linear;
	case ESplinePointType::Curve:
		return CIM_CurveAuto;
	case ESplinePointType::Constant:
		return CIM_Constant;
	case ESplinePointType::CurveClamped:
		return CIM_CurveAutoClamped;
	case ESplinePointType::CurveCustomTangent:
		return CIM_CurveUser;
	}
	// A value not listed above falls back to an automatic curve.
	return CIM_CurveAuto;
}
} // namespace

int32 FInterpCurveVector::GetPointIndexForInputValue(float InVal) const
{
	const int32 NumPoints = Points.Num();
	const int32 LastPoint = NumPoints - 1;
	// Points must be non-empty and sorted by InVal; Points[0] is read unchecked, and Eval and
	// EvalDerivative check for emptiness before calling.
	if (InVal < Points[0].InVal)
	{
		return INDEX_NONE;
	}
	if (InVal >= Points[LastPoint].InVal)
	{
		return LastPoint;
	}
	int32 MinIndex = 0;
	int32 MaxIndex = NumPoints;
	// The search keeps Points[MinIndex].InVal at or below InVal. For keys 0, 1, 2, 3 and InVal
	// 1.5: Mid=2 lowers Max to 2, then Mid=1 raises Min to 1, and the result is 1.
	while (MaxIndex - MinIndex > 1)
	{
		const int32 MidIndex = (MinIndex + MaxIndex) / 2;
		if (Points[MidIndex].InVal <= InVal)
		{
			MinIndex = MidIndex;
		}
		else
		{
			MaxIndex = MidIndex;
		}
	}
	return MinIndex;
}

FInterpCurveVector::FSegment FInterpCurveVector::FindSegment(float InVal) const
{
	const int32 LastPoint = Points.Num() - 1;
	const int32 Index = GetPointIndexForInputValue(InVal);
	if (Index == INDEX_NONE)
	{
		// An Edge result means a single point answers; before the first key, that point is the
		// first one.
		return {.Edge = &Points[0], .bBeforeStart = true};
	}
	if (Index == LastPoint)
	{
		if (!bIsLooped)
		{
			return {.Edge = &Points[LastPoint]};
		}
		// Past the last key of a looped curve, the loop segment applies within LoopKeyOffset, and
		// the first point's value applies beyond it.
		if (InVal >= Points[LastPoint].InVal + LoopKeyOffset)
		{
			return {.Edge = &Points[0]};
		}
	}
	const bool bLoopSegment = bIsLooped && Index == LastPoint;
	const FInterpCurvePointVector& Prev = Points[Index];
	const FInterpCurvePointVector& Next = Points[bLoopSegment ? 0 : Index + 1];
	// For the loop segment the span is LoopKeyOffset, because the first point's key does not come
	// after the last one's.
	return {.Prev = &Prev, .Next = &Next, .Diff = bLoopSegment ? LoopKeyOffset : Next.InVal - Prev.InVal};
}

FVector FInterpCurveVector::Eval(float InVal, const FVector& Default) const
{
	if (Points.IsEmpty())
	{
		return Default;
	}
	const FSegment Segment = FindSegment(InVal);
	if (Segment.Edge)
	{
		return Segment.Edge->OutVal;
	}
	const FInterpCurvePointVector& PrevPoint = *Segment.Prev;
	const FInterpCurvePointVector& NextPoint = *Segment.Next;
	const float Diff = Segment.Diff;
	// A zero span or a constant point holds the previous value across the whole segment.
	if (Diff > 0.0f && PrevPoint.InterpMode != CIM_Constant)
	{
		const float Alpha = (InVal - PrevPoint.InVal) / Diff;
		if (PrevPoint.InterpMode == CIM_Linear)
		{
			return PrevPoint.OutVal + (NextPoint.OutVal - PrevPoint.OutVal) * Alpha;
		}
		// Tangents are stored per unit of key, and scaling them by Diff makes them per unit of
		// Alpha, as the basis needs. For example, with points at key 0 and key 2 holding values 0
		// and 10, zero tangents and InVal 1, Alpha is 0.5 and the result is 5.
		return CubicInterp(PrevPoint.OutVal, PrevPoint.LeaveTangent * Diff, NextPoint.OutVal, NextPoint.ArriveTangent * Diff, Alpha);
	}
	return PrevPoint.OutVal;
}

FVector FInterpCurveVector::EvalDerivative(float InVal, const FVector& Default) const
{
	if (Points.IsEmpty())
	{
		return Default;
	}
	const FSegment Segment = FindSegment(InVal);
	if (Segment.Edge)
	{
		// Outside the curve, the slope is the leave tangent before the start and the arrive
		// tangent otherwise.
		return Segment.bBeforeStart ? Segment.Edge->LeaveTangent : Segment.Edge->ArriveTangent;
	}
	const FInterpCurvePointVector& PrevPoint = *Segment.Prev;
	const FInterpCurvePointVector& NextPoint = *Segment.Next;
	const float Diff = Segment.Diff;
	if (Diff > 0.0f && PrevPoint.InterpMode != CIM_Constant)
	{
		if (PrevPoint.InterpMode == CIM_Linear)
		{
			return (NextPoint.OutVal - PrevPoint.OutVal) / Diff;
		}
		const float Alpha = (InVal - PrevPoint.InVal) / Diff;
		// By the chain rule, the slope in InVal is the slope in Alpha divided by Diff.
		return CubicInterpDerivative(PrevPoint.OutVal, PrevPoint.LeaveTangent * Diff, NextPoint.OutVal, NextPoint.ArriveTangent * Diff, Alpha) / Diff;
	}
	// Constant segments and zero spans have no slope.
	return FVector::ZeroVector;
}

void FInterpCurveVector::AutoSetTangents(float Tension, bool bStationaryEndpoints)
{
	const int32 NumPoints = Points.Num();
	const int32 LastPoint = NumPoints - 1;
	for (int32 PointIndex = 0; PointIndex < NumPoints; ++PointIndex)
	{
		// Neighbours wrap around when the curve is looped. On an open curve each end uses itself
		// as the missing neighbour, so the first point's tangent becomes the one-sided difference
		// to the next point.
		const int32 PrevIndex = PointIndex == 0 ? (bIsLooped ? LastPoint : 0) : PointIndex - 1;
		const int32 NextIndex = PointIndex == LastPoint ? (bIsLooped ? 0 : LastPoint) : PointIndex + 1;
		FInterpCurvePointVector& ThisPoint = Points[PointIndex];
		const FInterpCurvePointVector& PrevPoint = Points[PrevIndex];
		const FInterpCurvePointVector& NextPoint = Points[NextIndex];
		// Only automatic, linear and constant points are rewritten; other modes keep their
		// tangents.
		if (ThisPoint.InterpMode == CIM_CurveAuto || ThisPoint.InterpMode == CIM_CurveAutoClamped)
		{
			// The first point is held still even on a looped curve, while the last point is held
			// still only on an open one.
			if (bStationaryEndpoints && (PointIndex == 0 || (PointIndex == LastPoint && !bIsLooped)))
			{
				ThisPoint.ArriveTangent = FVector::ZeroVector;
				ThisPoint.LeaveTangent = FVector::ZeroVector;
			}
			else if (PrevPoint.IsCurveKey())
			{
				// On a loop, the neighbour across the seam sits LoopKeyOffset away from this key.
				const float PrevTime = bIsLooped && PointIndex == 0 ? ThisPoint.InVal - LoopKeyOffset : PrevPoint.InVal;
				const float NextTime = bIsLooped && PointIndex == LastPoint ? ThisPoint.InVal + LoopKeyOffset : NextPoint.InVal;
				// The neighbours' chord, per unit of input key.
				const FVector Tangent = ((ThisPoint.OutVal - PrevPoint.OutVal) + (NextPoint.OutVal - ThisPoint.OutVal)) * (1.0f - Tension);
				// The span is floored at a small number so it is never zero. With neighbours at
				// keys 0 and 2, X values 0 and 100, and Tension 0, the tangent is 50 in X per key.
				const double PrevToNextTimeDiff = FMath::Max<double>(UE_KINDA_SMALL_NUMBER, NextTime - PrevTime);
				ThisPoint.ArriveTangent = Tangent / PrevToNextTimeDiff;
				ThisPoint.LeaveTangent = ThisPoint.ArriveTangent;
			}
			else
			{
				// After a straight or constant point the curve continues that point's tangent.
				ThisPoint.ArriveTangent = PrevPoint.ArriveTangent;
				ThisPoint.LeaveTangent = PrevPoint.LeaveTangent;
			}
		}
		else if (ThisPoint.InterpMode == CIM_Linear)
		{
			// A linear point stores the step to the next point. Linear segments read no tangents,
			// but an automatic point that follows copies them.
			ThisPoint.ArriveTangent = NextPoint.OutVal - ThisPoint.OutVal;
			ThisPoint.LeaveTangent = ThisPoint.ArriveTangent;
		}
		else if (ThisPoint.InterpMode == CIM_Constant)
		{
			ThisPoint.ArriveTangent = FVector::ZeroVector;
			ThisPoint.LeaveTangent = FVector::ZeroVector;
		}
	}
}

void FInterpCurveVector::SetLoopKey(float InLoopKey)
{
	// An empty curve cannot loop.
	if (Points.Num() == 0)
	{
		bIsLooped = false;
		return;
	}
	const float LastInKey = Points.Last().InVal;
	// The loop key must lie after the last key. Otherwise the curve stays open and LoopKeyOffset
	// keeps its old value.
	if (InLoopKey > LastInKey)
	{
		bIsLooped = true;
		LoopKeyOffset = InLoopKey - LastInKey;
	}
	else
	{
		bIsLooped = false;
	}
}

USplineComponent::USplineComponent()
{
	// The default spline has two points 100 units apart on local X, at keys 0 and 1, with tangents
	// set once by UpdateSpline.
	AddSplinePoint(FVector(0.0, 0.0, 0.0), ESplineCoordinateSpace::Local, false);
	AddSplinePoint(FVector(100.0, 0.0, 0.0), ESplineCoordinateSpace::Local, false);
	UpdateSpline();
}

void USplineComponent::ClearSplinePoints(bool bUpdateSpline)
{
	Position.Points.Reset();
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::AddSplinePoint(const FVector& InPosition, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	FInterpCurvePointVector& Point = Position.Points.Add_GetRef(FInterpCurvePointVector());
	// The key follows the last point's, so that points sit at keys 0, 1, 2, ...
	Point.InVal = Position.Points.Num() > 1 ? Position.Points[Position.Points.Num() - 2].InVal + 1.0f : 0.0f;
	// World positions are stored in component space, using the component's transform at the time
	// of the call.
	Point.OutVal = CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(InPosition) : InPosition;
	Point.InterpMode = CIM_CurveAuto;
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline)
{
	if (!Position.Points.IsValidIndex(PointIndex))
	{
		return;
	}
	Position.Points[PointIndex].InterpMode = ToInterpMode(Type);
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::UpdateSpline()
{
	if (bClosedLoop && Position.Points.Num() > 0)
	{
		// Closing the spline adds a loop segment one key long after the last point, matching the
		// unit spacing of the points.
		Position.SetLoopKey(Position.Points.Last().InVal + 1.0f);
	}
	else
	{
		Position.ClearLoopKey();
	}
	Position.AutoSetTangents(0.0f, bStationaryEndpoints);
}

int32 USplineComponent::GetNumberOfSplineSegments() const
{
	const int32 NumPoints = Position.Points.Num();
	// A closed spline adds the segment from the last point back to the first, so 3 points give 3
	// segments closed and 2 open.
	return bClosedLoop ? NumPoints : FMath::Max(0, NumPoints - 1);
}

float USplineComponent::GetInputKeyValueAtSplinePoint(int32 PointIndex) const
{
	const int32 NumPoints = Position.Points.Num();
	if (NumPoints == 0)
	{
		return 0.0f;
	}
	// On a closed spline, an index past the end returns point 0's key; any other out-of-range
	// index is clamped.
	const int32 ClampedIndex = bClosedLoop && PointIndex >= NumPoints ? 0 : FMath::Clamp(PointIndex, 0, NumPoints - 1);
	return Position.Points[ClampedIndex].InVal;
}

FVector USplineComponent::GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const FVector Location = Position.Eval(InKey, FVector::ZeroVector);
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(Location) : Location;
}

FVector USplineComponent::GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const FVector Tangent = Position.EvalDerivative(InKey, FVector::ZeroVector);
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformVector(Tangent) : Tangent;
}

FVector USplineComponent::GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const FVector Direction = Position.EvalDerivative(InKey, FVector::ZeroVector).GetSafeNormal();
	// TransformVectorNoScale ignores the component's scale, so the direction keeps unit length.
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformVectorNoScale(Direction) : Direction;
}

FQuat USplineComponent::GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// The points carry no roll of their own, so the up reference is the spline's Z axis.
	const FVector Direction = Position.EvalDerivative(InKey, FVector::ZeroVector).GetSafeNormal();
	// A zero slope yields a zero Direction from GetSafeNormal before the matrix is built.
	const FQuat Rotation(FRotationMatrix::MakeFromXZ(Direction, FVector(0.0, 0.0, 1.0)));
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().GetRotation() * Rotation : Rotation;
}

FRotator USplineComponent::GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).Rotator();
}

FVector USplineComponent::GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetTangentAtSplineInputKey(GetInputKeyValueAtSplinePoint(PointIndex), CoordinateSpace);
}

FRotator USplineComponent::GetRotationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetRotationAtSplineInputKey(GetInputKeyValueAtSplinePoint(PointIndex), CoordinateSpace);
}

float USplineComponent::TimeToInputKey(float Time) const
{
	// For example, 3 points on an open spline give 2 segments, and a Duration of 4 maps time 1 to
	// key 0.5.
	const float TimeMultiplier = static_cast<float>(GetNumberOfSplineSegments()) / Duration;
	return Time * TimeMultiplier;
}

FVector USplineComponent::GetLocationAtTime(float Time, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseConstantVelocity) const
{
	// A zero Duration would divide by zero in TimeToInputKey, so it returns zero instead. Time
	// maps to the key linearly, not by distance along the curve.
	return Duration == 0.0f ? FVector::ZeroVector : GetLocationAtSplineInputKey(TimeToInputKey(Time), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtTime(float Time, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseConstantVelocity) const
{
	return Duration == 0.0f ? FVector::ZeroVector : GetDirectionAtSplineInputKey(TimeToInputKey(Time), CoordinateSpace);
}
