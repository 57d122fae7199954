/*
 * Declares a TBaseStructure specialization for each listed core math and misc value type. Its Get
 * returns that type's UScriptStruct, so reflection can describe types that have no StaticStruct of
 * their own.
 */
#pragma once

// Reflection of the core's value types, which know nothing of reflection themselves.

#include "Math/Color.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/DateTime.h"
#include "Misc/FilePath.h"
#include "Misc/Guid.h"
#include "UObject/SoftObjectPath.h"

class UScriptStruct;

// The primary template has no Get, so a type with no DECLARE_BASE_STRUCTURE line fails the
// CReflectedStruct test.
template <typename T>
struct TBaseStructure
{
};

#define DECLARE_BASE_STRUCTURE(TStruct) \
	template <> \
	struct TBaseStructure<TStruct> \
	{ \
		static UScriptStruct* Get(); \
	};

DECLARE_BASE_STRUCTURE(FVector)
DECLARE_BASE_STRUCTURE(FVector2D)
DECLARE_BASE_STRUCTURE(FRotator)
DECLARE_BASE_STRUCTURE(FQuat)
DECLARE_BASE_STRUCTURE(FTransform)
DECLARE_BASE_STRUCTURE(FColor)
DECLARE_BASE_STRUCTURE(FLinearColor)
DECLARE_BASE_STRUCTURE(FGuid)
DECLARE_BASE_STRUCTURE(FDateTime)
DECLARE_BASE_STRUCTURE(FFilePath)
DECLARE_BASE_STRUCTURE(FDirectoryPath)
DECLARE_BASE_STRUCTURE(FSoftObjectPath)
