/*
 * Registers the engine's core value types for reflection. The IMPLEMENT_BASE_STRUCTURE blocks
 * declare which members are editable. The CustomizeBaseStructure overloads, chosen by the pointer
 * type passed in, fill FStructOps with custom JSON, text, comparison, binary and validation
 * handlers. A type without its own overload gets the empty template, and its members are handled
 * like any struct's. GUIDs, dates and soft paths declare no members, so everything about them
 * comes from their ops.
 */
#include "UObject/CoreStructs.h"

#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Reflection.h"

namespace
{
// Most core structs need nothing special: their members are reflected like any struct's.
template <typename T>
void CustomizeBaseStructure(FStructOps&, T*)
{
}

bool ReadText(const FJsonValue& Json, FString& OutText, const char* Expected, FString& OutError)
{
	// Only a JSON string is accepted, so a number or bool is not turned into text.
	if (Json.Type != EJson::String || !Json.TryGetString(OutText))
	{
		OutError = FString::Printf("expects %s", Expected);
		return false;
	}
	return true;
}

// A GUID is shown and edited as its lowercase hyphenated text, saved as four numbers.
void CustomizeBaseStructure(FStructOps& Ops, FGuid*)
{
	Ops.WriteJson = [](FJsonWriter& Writer, const void* Value) {
		// JSON uses the lowercase hyphenated form.
		Writer.WriteString(static_cast<const FGuid*>(Value)->ToString(EGuidFormats::DigitsWithHyphensLower).View());
	};
	Ops.ReadJson = [](const FJsonValue& Json, void* Value, FString& OutError) {
		FString Text;
		if (!ReadText(Json, Text, "a GUID text", OutError) || !FGuid::Parse(Text, *static_cast<FGuid*>(Value)))
		{
			OutError = FString::Printf("'%s' is not a GUID", *Text);
			return false;
		}
		return true;
	};
	// Exported text uses the plain Digits form. Import accepts whatever FGuid::Parse accepts.
	Ops.ExportText = [](FString& Out, const void* Value) { Out += static_cast<const FGuid*>(Value)->ToString(EGuidFormats::Digits); };
	Ops.ImportText = [](FStringView& Buffer, void* Value, FString& OutError) {
		FString Token;
		FPropertyText::ReadToken(Buffer, Token);
		if (!FGuid::Parse(Token, *static_cast<FGuid*>(Value)))
		{
			OutError = FString::Printf("'%s' is not a GUID", *Token);
			return false;
		}
		return true;
	};
	Ops.Identical = [](const void* A, const void* B) { return *static_cast<const FGuid*>(A) == *static_cast<const FGuid*>(B); };
	Ops.Serialize = [](FArchive& Ar, void* Value) {
		FGuid& Guid = *static_cast<FGuid*>(Value);
		// The four 32-bit parts are serialized in order A to D.
		Ar << Guid.A << Guid.B << Guid.C << Guid.D;
	};
}

// A date and time is shown as ISO 8601 text, saved as its ticks.
void CustomizeBaseStructure(FStructOps& Ops, FDateTime*)
{
	Ops.WriteJson = [](FJsonWriter& Writer, const void* Value) { Writer.WriteString(static_cast<const FDateTime*>(Value)->ToIso8601().View()); };
	Ops.ReadJson = [](const FJsonValue& Json, void* Value, FString& OutError) {
		FString Text;
		if (!ReadText(Json, Text, "an ISO 8601 date", OutError) || !FDateTime::ParseIso8601(*Text, *static_cast<FDateTime*>(Value)))
		{
			OutError = FString::Printf("'%s' is not an ISO 8601 date", *Text);
			return false;
		}
		return true;
	};
	Ops.ExportText = [](FString& Out, const void* Value) { Out += static_cast<const FDateTime*>(Value)->ToIso8601(); };
	Ops.ImportText = [](FStringView& Buffer, void* Value, FString& OutError) {
		FString Token;
		FPropertyText::ReadToken(Buffer, Token);
		if (!FDateTime::ParseIso8601(*Token, *static_cast<FDateTime*>(Value)))
		{
			OutError = FString::Printf("'%s' is not an ISO 8601 date", *Token);
			return false;
		}
		return true;
	};
	// Two dates are equal when their tick counts are equal.
	Ops.Identical = [](const void* A, const void* B) { return static_cast<const FDateTime*>(A)->GetTicks() == static_cast<const FDateTime*>(B)->GetTicks(); };
	Ops.Serialize = [](FArchive& Ar, void* Value) {
		FDateTime& DateTime = *static_cast<FDateTime*>(Value);
		// The same lambda loads and saves. On save it writes the ticks and rebuilds an equal
		// value. On load, the << overwrites Ticks before the value is rebuilt from it.
		int64 Ticks = DateTime.GetTicks();
		Ar << Ticks;
		DateTime = FDateTime(Ticks);
	};
}

// A soft path is its text, null when empty.
void CustomizeBaseStructure(FStructOps& Ops, FSoftObjectPath*)
{
	Ops.WriteJson = [](FJsonWriter& Writer, const void* Value) {
		const FString& Path = static_cast<const FSoftObjectPath*>(Value)->ToString();
		// An empty path is written as JSON null. ReadJson maps null back to a reset path.
		if (Path.IsEmpty())
		{
			Writer.WriteNull();
		}
		else
		{
			Writer.WriteString(Path.View());
		}
	};
	Ops.ReadJson = [](const FJsonValue& Json, void* Value, FString& OutError) {
		if (Json.IsNull())
		{
			static_cast<FSoftObjectPath*>(Value)->Reset();
			return true;
		}
		FString Text;
		if (!ReadText(Json, Text, "an object path or null", OutError))
		{
			return false;
		}
		*static_cast<FSoftObjectPath*>(Value) = FSoftObjectPath(Text);
		return true;
	};
	// Exported as quoted text, so a path with spaces reads back as one token.
	Ops.ExportText = [](FString& Out, const void* Value) { FPropertyText::WriteQuoted(Out, static_cast<const FSoftObjectPath*>(Value)->ToString().View()); };
	Ops.ImportText = [](FStringView& Buffer, void* Value, FString& OutError) {
		FString Token;
		if (!FPropertyText::ReadToken(Buffer, Token))
		{
			OutError = "unterminated quoted text";
			return false;
		}
		*static_cast<FSoftObjectPath*>(Value) = FSoftObjectPath(Token);
		return true;
	};
	Ops.Identical = [](const void* A, const void* B) { return static_cast<const FSoftObjectPath*>(A)->ToString().Equals(static_cast<const FSoftObjectPath*>(B)->ToString()); };
	Ops.Serialize = [](FArchive& Ar, void* Value) {
		// Like the date, this reads into a local and assigns it back, so one lambda serves both
		// directions.
		FString Path = static_cast<FSoftObjectPath*>(Value)->ToString();
		Ar << Path;
		*static_cast<FSoftObjectPath*>(Value) = FSoftObjectPath(Path);
	};
}

// Vectors and the like are saved as their raw numbers: they are many, and their layout is fixed.
template <typename T>
void SerializeRaw(FStructOps& Ops)
{
	// The value's bytes go out exactly as they sit in memory, padding and machine byte order
	// included. Changing a type's member layout therefore changes its saved form.
	Ops.Serialize = [](FArchive& Ar, void* Value) { Ar.Serialize(Value, sizeof(T)); };
}

void CustomizeBaseStructure(FStructOps& Ops, FVector*) { SerializeRaw<FVector>(Ops); }
void CustomizeBaseStructure(FStructOps& Ops, FVector2D*) { SerializeRaw<FVector2D>(Ops); }
void CustomizeBaseStructure(FStructOps& Ops, FRotator*) { SerializeRaw<FRotator>(Ops); }
void CustomizeBaseStructure(FStructOps& Ops, FQuat*)
{
	SerializeRaw<FQuat>(Ops);
	Ops.Validate = [](const void* Value, FString& OutError) {
		// Rotations are normalised before use; a zero or non-finite quaternion has no direction to
		// normalise to.
		const FQuat& Quat = *static_cast<const FQuat*>(Value);
		// For example, (0, 0, 0, 1) has a squared size of 1 and passes, while (0, 0, 0, 0) and any
		// quaternion with a NaN fail.
		if (!Quat.ContainsNaN() && Quat.SizeSquared() > UE_SMALL_NUMBER)
		{
			return true;
		}
		OutError = FString::Printf("(X=%s, Y=%s, Z=%s, W=%s) is not a rotation: it needs finite numbers, not all zero", *FString::SanitizeFloat(Quat.X),
			*FString::SanitizeFloat(Quat.Y), *FString::SanitizeFloat(Quat.Z), *FString::SanitizeFloat(Quat.W));
		return false;
	};
}
void CustomizeBaseStructure(FStructOps& Ops, FColor*) { SerializeRaw<FColor>(Ops); }
void CustomizeBaseStructure(FStructOps& Ops, FLinearColor*) { SerializeRaw<FLinearColor>(Ops); }
} // namespace

// The members of the core structs are editable in the details panel, as the engine's are.
IMPLEMENT_BASE_STRUCTURE(FVector)
{
	// Members are declared in the order they are saved and listed.
	Declare.Property<&FVector::X>("X").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FVector::Y>("Y").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FVector::Z>("Z").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FVector2D)
{
	Declare.Property<&FVector2D::X>("X").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FVector2D::Y>("Y").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FRotator)
{
	Declare.Property<&FRotator::Pitch>("Pitch").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FRotator::Yaw>("Yaw").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FRotator::Roll>("Roll").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FQuat)
{
	Declare.Property<&FQuat::X>("X").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FQuat::Y>("Y").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FQuat::Z>("Z").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FQuat::W>("W").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FTransform)
{
	// FTransform has no overload, so it is saved as tagged Rotation, Translation and Scale3D
	// members rather than as raw bytes.
	Declare.Property<&FTransform::Rotation>("Rotation").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FTransform::Translation>("Translation").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FTransform::Scale3D>("Scale3D").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FColor)
{
	Declare.Property<&FColor::R>("R").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FColor::G>("G").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FColor::B>("B").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FColor::A>("A").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FLinearColor)
{
	Declare.Property<&FLinearColor::R>("R").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FLinearColor::G>("G").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FLinearColor::B>("B").Flags(CPF_Edit | CPF_BlueprintVisible);
	Declare.Property<&FLinearColor::A>("A").Flags(CPF_Edit | CPF_BlueprintVisible);
}

// With no members declared, clearing a GUID, date or soft path goes through its destruct and
// construct ops.
IMPLEMENT_BASE_STRUCTURE(FGuid)
{
}

IMPLEMENT_BASE_STRUCTURE(FDateTime)
{
}

IMPLEMENT_BASE_STRUCTURE(FFilePath)
{
	// FFilePath and FDirectoryPath use the empty template, so each is a plain struct holding one
	// editable string member.
	Declare.Property<&FFilePath::FilePath>("FilePath").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FDirectoryPath)
{
	Declare.Property<&FDirectoryPath::Path>("Path").Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_BASE_STRUCTURE(FSoftObjectPath)
{
}
