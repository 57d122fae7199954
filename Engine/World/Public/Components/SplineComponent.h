#pragma once

#include "Components/PrimitiveComponent.h"
#include "UObject/Reflection.h"

namespace ESplineCoordinateSpace
{
enum Type : uint8
{
	Local,
	World,
};
}

namespace ESplinePointType
{
enum Type : uint8
{
	Linear,
	Curve,
	Constant,
	CurveClamped,
	CurveCustomTangent,
};
}

#define INTERP_CURVE_MODE_ENUMERATORS(Enumerator) \
	Enumerator(CIM_Linear, 0) Enumerator(CIM_CurveAuto, 1) Enumerator(CIM_Constant, 2) Enumerator(CIM_CurveUser, 3) Enumerator(CIM_CurveBreak, 4) \
	Enumerator(CIM_CurveAutoClamped, 5)
enum EInterpCurveMode : uint8
{
	INTERP_CURVE_MODE_ENUMERATORS(CORVANE_ENUMERATOR)
};

struct FInterpCurvePointVector
{
	DECLARE_STRUCT(FInterpCurvePointVector)

	float InVal = 0.0f;
	FVector OutVal = FVector::ZeroVector;
	FVector ArriveTangent = FVector::ZeroVector;
	FVector LeaveTangent = FVector::ZeroVector;
	EInterpCurveMode InterpMode = CIM_Linear;

	bool IsCurveKey() const { return InterpMode == CIM_CurveAuto || InterpMode == CIM_CurveAutoClamped || InterpMode == CIM_CurveUser || InterpMode == CIM_CurveBreak; }
};

// A curve through points at ascending input keys, evaluated as the engine does: linear or
// Hermite segments, tangents set automatically for auto points.
struct FInterpCurveVector
{
	DECLARE_STRUCT(FInterpCurveVector)

	FVector Eval(float InVal, const FVector& Default = FVector::ZeroVector) const;
	FVector EvalDerivative(float InVal, const FVector& Default = FVector::ZeroVector) const;
	void AutoSetTangents(float Tension = 0.0f, bool bStationaryEndpoints = true);
	// INDEX_NONE before the first key; otherwise the last point whose key is not above InVal.
	int32 GetPointIndexForInputValue(float InVal) const;
	void SetLoopKey(float InLoopKey);
	void ClearLoopKey() { bIsLooped = false; }

	TArray<FInterpCurvePointVector> Points;
	bool bIsLooped = false;
	float LoopKeyOffset = 0.0f;

private:
	// Where InVal falls on a curve with points: past an end (Edge set; bBeforeStart when before the
	// first key), or inside the segment from Prev to Next, Diff keys long.
	struct FSegment
	{
		const FInterpCurvePointVector* Edge = nullptr;
		bool bBeforeStart = false;
		const FInterpCurvePointVector* Prev = nullptr;
		const FInterpCurvePointVector* Next = nullptr;
		float Diff = 0.0f;
	};
	FSegment FindSegment(float InVal) const;
};

// A curve through points, with the engine's maths: each point at the input key of its index,
// Hermite segments between curve points with tangents computed from the neighbours, straight
// segments after linear points, and a duration that maps time onto the keys.
class USplineComponent : public UPrimitiveComponent
{
	DECLARE_CLASS(USplineComponent, UPrimitiveComponent)

	// A new spline runs from (0, 0, 0) to (100, 0, 0), as the engine's does.
	USplineComponent();

	void ClearSplinePoints(bool bUpdateSpline = true);
	void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
	void SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline = true);
	// Recomputes the automatic tangents.
	void UpdateSpline();

	int32 GetNumberOfSplinePoints() const { return Position.Points.Num(); }
	int32 GetNumberOfSplineSegments() const;
	float GetInputKeyValueAtSplinePoint(int32 PointIndex) const;

	void SetDuration(float NewDuration) { Duration = NewDuration; }

	FVector GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FQuat GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FRotator GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;

	FVector GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FRotator GetRotationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;

	// Time runs from 0 to the duration over all segments. Only the plain mapping of time to keys
	// is offered: constant velocity is not.
	FVector GetLocationAtTime(float Time, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseConstantVelocity = false) const;
	FVector GetDirectionAtTime(float Time, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseConstantVelocity = false) const;

	FInterpCurveVector Position;
	bool bClosedLoop = false;
	bool bStationaryEndpoints = false;
	float Duration = 1.0f;

private:
	float TimeToInputKey(float Time) const;
};
