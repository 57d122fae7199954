/*
 * Parses a plugin descriptor from JSON text or from a file. Read deserializes the text and fills a
 * scratch descriptor one field at a time. It copies that descriptor over this one only when every
 * check passes, so a failed read leaves the old values untouched. Load reads the file and puts the
 * file name in front of any reason Read gives. Every failure is reported as false plus an optional
 * FText reason.
 */
#include "PluginDescriptor.h"

#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"

namespace
{
// Writes the reason only when the caller passed a non-null pointer. It always returns false, so
// callers can return its result directly.
bool Fail(FText* OutFailReason, FString Reason)
{
	if (OutFailReason)
	{
		*OutFailReason = FText::FromString(std::move(Reason));
	}
	return false;
}

// A field may be left out; when present, it must have been read as the wanted kind.
bool CheckField(const FJsonObject& Object, const char* Field, bool bWasRead, FString& OutError)
{
	// bWasRead comes from a TryGet call, which fails both when the field is absent and when it
	// holds another type. HasField tells the two cases apart, so only a present field of the wrong
	// kind is an error.
	if (bWasRead || !Object.HasField(Field))
	{
		return true;
	}
	OutError = FString::Printf("the field '%s' holds a value of the wrong kind", Field);
	return false;
}

bool ReadModules(const FJsonObject& Object, TArray<FModuleDescriptor>& OutModules, FString& OutError)
{
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	if (!Object.TryGetArrayField("Modules", Entries))
	{
		// An absent 'Modules' passes and leaves the list as it was. A 'Modules' that is present
		// but is not an array fails.
		return CheckField(Object, "Modules", false, OutError);
	}
	for (int32 Index = 0; Index < Entries->Num(); ++Index)
	{
		const TSharedPtr<FJsonObject>* Entry = nullptr;
		FString Name;
		// Each entry must be an object with a non-empty string 'Name'. The first bad entry,
		// counted from zero, stops the read, as in "module 2 of 'Modules' has no 'Name'".
		if (!(*Entries)[Index]->TryGetObject(Entry) || !(*Entry)->TryGetStringField("Name", Name) || Name.IsEmpty())
		{
			OutError = FString::Printf("module %d of 'Modules' has no 'Name'", Index);
			return false;
		}
		OutModules.Add(FModuleDescriptor{FName(Name)});
	}
	return true;
}
} // namespace

bool FPluginDescriptor::Read(FStringView Text, FText* OutFailReason)
{
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(Text, Root))
	{
		return Fail(OutFailReason, "the text is not a JSON object");
	}
	FPluginDescriptor Parsed;
	FString Error;
	// The && chain stops at the first failing check, so Error holds exactly one reason.
	const bool bValid = CheckField(*Root, "Version", Root->TryGetNumberField("Version", Parsed.Version), Error)
		&& CheckField(*Root, "VersionName", Root->TryGetStringField("VersionName", Parsed.VersionName), Error)
		&& CheckField(*Root, "FriendlyName", Root->TryGetStringField("FriendlyName", Parsed.FriendlyName), Error)
		&& CheckField(*Root, "Description", Root->TryGetStringField("Description", Parsed.Description), Error)
		&& CheckField(*Root, "CanContainContent", Root->TryGetBoolField("CanContainContent", Parsed.bCanContainContent), Error)
		&& ReadModules(*Root, Parsed.Modules, Error);
	if (!bValid)
	{
		return Fail(OutFailReason, Error);
	}
	// Only a valid descriptor replaces the current values.
	*this = std::move(Parsed);
	return true;
}

bool FPluginDescriptor::Load(const FString& FileName, FText* OutFailReason)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FileName))
	{
		return Fail(OutFailReason, FString::Printf("Failed to open plugin descriptor file '%s'", *FileName));
	}
	FText Reason;
	// Read gets its own local reason so that the file name can be put in front of it.
	if (!Read(Text, &Reason))
	{
		return Fail(OutFailReason, FString::Printf("Failed to read plugin descriptor file '%s': %s", *FileName, *Reason.ToString()));
	}
	return true;
}
