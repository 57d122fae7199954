/*
 * Declares the enums, structs and classes that the reflection and object tests use, with non-zero
 * defaults where a test must tell a default apart from a loaded or cleared value.
 */
#pragma once

#include "UObject/Interface.h"
#include "UObject/Reflection.h"

// The values 0, 4 and 21 are not consecutive and are stored in a uint8; ETestWide below uses int32
// with a negative value.
#define TEST_KIND_ENUMERATORS(Enumerator) Enumerator(First, 0) Enumerator(Second, 4) Enumerator(Max, 21)
DECLARE_ENUM(ETestKind, uint8, TEST_KIND_ENUMERATORS)

#define TEST_WIDE_ENUMERATORS(Enumerator) Enumerator(None, 0) Enumerator(Negative, -3)
DECLARE_ENUM(ETestWide, int32, TEST_WIDE_ENUMERATORS)

struct FTestPoint
{
	DECLARE_STRUCT(FTestPoint)

	int32 Count = 7;
	// Count 7 and Label "default" are the values that clearing and partial edits are checked
	// against.
	FString Label = "default";
	TArray<float> Values;
};

// Polymorphic base with a derived struct: inherited members must be reached through the derived
// struct's own layout.
struct FTestShapeBase
{
	DECLARE_STRUCT(FTestShapeBase)
	virtual ~FTestShapeBase() = default;

	int32 Id = -1;
	FName Tag;
};

struct FTestShape : public FTestShapeBase
{
	DECLARE_STRUCT_DERIVED(FTestShape, FTestShapeBase)

	double Size = 2.5;
	int32 NativeOnly = 99; // not reflected
};

class UTestInterface : public UInterface
{
	DECLARE_CLASS(UTestInterface, UInterface)
};

class UTestTarget : public UObject
{
	DECLARE_CLASS(UTestTarget, UObject)

	int32 Value = 0;
};

class UTestDerivedTarget : public UTestTarget
{
	DECLARE_CLASS(UTestDerivedTarget, UTestTarget)
};

class UTestObject : public UObject
{
	DECLARE_CLASS(UTestObject, UObject)

	bool bFlag = false;
	int32 Number = 0;
	float Ratio = 0.0f;
	double Precise = 0.0;
	FString Text;
	FName Name;
	// Defaults to Max rather than First, so a zeroed value differs from the default.
	ETestKind Kind = ETestKind::Max;
	ETestWide Wide = ETestWide::None;
	FGuid Guid;
	FVector Location;
	FTransform Transform;
	FTestPoint Point;
	FTestShape Shape;
	TArray<FTestPoint> Points;
	TArray<uint8> Bytes;
	TSet<FString> Names;
	TMap<ETestKind, FString> ByKind;
	TObjectPtr<UTestTarget> Target;
	TArray<TObjectPtr<UTestTarget>> Targets;
	TSoftObjectPtr<UTestTarget> SoftTarget;
	TSubclassOf<UTestTarget> TargetClass;
	FString NotSaved;
};

class UTestConfig : public UObject
{
	DECLARE_CLASS(UTestConfig, UObject)

	FString Folder = "Default";
	// Folder "Default", Count 1 and Tint (1,2,3,4) differ from what the config tests write, so a
	// value that was read is visible.
	int32 Count = 1;
	TArray<FString> Items;
	TMap<ETestKind, FString> Paths;
	FColor Tint = FColor(1, 2, 3, 4);
	FString Secret;
};
