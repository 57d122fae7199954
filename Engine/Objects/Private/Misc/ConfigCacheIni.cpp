#include "Misc/ConfigCacheIni.h"

#include "Containers/StringConv.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
FConfigCacheIni GConfigInstance;

int32 HexDigitValue(char Char)
{
	return FCharUtils::IsDigit(Char) ? Char - '0' : FCharUtils::IsHexDigit(Char) ? FCharUtils::ToLower(Char) - 'a' + 10 : 0;
}

// A value that starts with a quote is read the way the engine's config reader reads it: the
// outer quotes go, every quote in between is part of the text, and backslash escapes are decoded
// (\\, \", \n, \uXXXX, and two hex digits for any other character). Anything else is taken as
// it stands.
FString Unquote(const FString& Value)
{
	if (!Value.StartsWith("\""))
	{
		return Value;
	}
	FStringView Text = Value.View().substr(1);
	if (!Text.empty() && Text.back() == '"')
	{
		Text.remove_suffix(1);
	}
	std::string Result;
	// A decoded zero is dropped, as engine strings drop an appended zero character.
	const auto AppendDecoded = [&Result](uint32 CodePoint) {
		if (CodePoint != 0)
		{
			StringConv::AppendUtf8(Result, CodePoint);
		}
	};
	for (SIZE_T Index = 0; Index < Text.size();)
	{
		if (Text[Index] != '\\')
		{
			Result += Text[Index++];
			continue;
		}
		if (++Index == Text.size())
		{
			break;
		}
		const char Escaped = Text[Index];
		if (Escaped == '\\' || Escaped == '"')
		{
			Result += Escaped;
			++Index;
		}
		else if (Escaped == 'n')
		{
			Result += '\n';
			++Index;
		}
		else if (Escaped == 'u' && Index + 4 < Text.size())
		{
			uint32 CodePoint = 0;
			for (SIZE_T Digit = 1; Digit <= 4; ++Digit)
			{
				CodePoint = CodePoint * 16 + static_cast<uint32>(HexDigitValue(Text[Index + Digit]));
			}
			AppendDecoded(CodePoint);
			Index += 5;
		}
		else if (Index + 1 < Text.size())
		{
			AppendDecoded(static_cast<uint32>(HexDigitValue(Escaped) * 16 + HexDigitValue(Text[Index + 1])));
			Index += 2;
		}
	}
	return FString(std::move(Result));
}

// A value of its own line: text-like values are the whole of it, blanks included, as the engine
// imports a value that is not nested in a struct or a list.
bool ImportConfigValue(const FProperty& Property, const FString& Text, void* Value, FString& OutError)
{
	if (dynamic_cast<const FStrProperty*>(&Property))
	{
		*static_cast<FString*>(Value) = Text;
		return true;
	}
	if (dynamic_cast<const FNameProperty*>(&Property))
	{
		*static_cast<FName*>(Value) = FName(Text);
		return true;
	}
	if (dynamic_cast<const FTextProperty*>(&Property))
	{
		*static_cast<FText*>(Value) = FText::FromString(Text);
		return true;
	}
	FStringView Buffer = Text.View();
	return Property.ImportText(Buffer, Value, OutError);
}
} // namespace

FConfigCacheIni* GConfig = &GConfigInstance;

bool FConfigFile::Read(const FString& Filename)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Filename))
	{
		return false;
	}
	ParseText(Text, Filename);
	return true;
}

void FConfigFile::ParseText(FStringView Text, const FString& SourceName)
{
	TArray<FString> Lines;
	FString(Text).Replace("\r", "").ParseIntoArray(Lines, "\n", false);
	TMap<FString, TArray<FString>>* Section = nullptr;
	for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
	{
		const FString Line = Lines[LineIndex].TrimStartAndEnd();
		if (Line.IsEmpty() || Line[0] == ';' || Line[0] == '#')
		{
			continue;
		}
		if (Line[0] == '[')
		{
			if (!Line.EndsWith("]"))
			{
				UE_LOG(LogConfig, Warning, "%s:%d: a section header needs a closing ']'", *SourceName, LineIndex + 1);
				Section = nullptr;
				continue;
			}
			Section = &Sections.FindOrAdd(Line.Mid(1, Line.Len() - 2).TrimStartAndEnd());
			continue;
		}
		FString Key, Value;
		if (!Section || !Line.Split("=", &Key, &Value))
		{
			UE_LOG(LogConfig, Warning, "%s:%d: expected Key=Value inside a [section]", *SourceName, LineIndex + 1);
			continue;
		}
		Key = Key.TrimStartAndEnd();
		Value = Unquote(Value.TrimStartAndEnd());
		const char Operation = Key.IsEmpty() ? '\0' : Key[0];
		if (Operation == '+' || Operation == '-' || Operation == '!')
		{
			Key = Key.Mid(1);
		}
		TArray<FString>& Values = Section->FindOrAdd(Key);
		switch (Operation)
		{
		case '+': Values.Add(Value); break;
		case '-': Values.Remove(Value); break;
		case '!': Values.Reset(); break;
		default: Values = {Value}; break;
		}
	}
}

const TArray<FString>* FConfigFile::FindValues(const FString& Section, const FString& Key) const
{
	const TMap<FString, TArray<FString>>* Keys = Sections.Find(Section);
	return Keys ? Keys->Find(Key) : nullptr;
}

bool FConfigFile::GetString(const FString& Section, const FString& Key, FString& OutValue) const
{
	const TArray<FString>* Values = FindValues(Section, Key);
	if (!Values || Values->IsEmpty())
	{
		return false;
	}
	OutValue = Values->Last();
	return true;
}

bool FConfigFile::WriteSection(const FString& Filename, const FString& Section, const TArray<FString>& Lines)
{
	if (FApp::IsProjectReadOnly())
	{
		return false;
	}
	FString Text;
	const bool bExists = FFileHelper::LoadFileToString(Text, *Filename);
	TArray<FString> FileLines;
	Text.ParseIntoArray(FileLines, "\n", false);
	const FString Header = "[" + Section + "]";
	FString NewText;
	bool bInSection = false;
	for (FString& Line : FileLines)
	{
		if (Line.EndsWith("\r"))
		{
			Line = Line.LeftChop(1);
		}
		const FString Trimmed = Line.TrimStartAndEnd();
		if (Trimmed.StartsWith("[") && Trimmed.EndsWith("]"))
		{
			bInSection = Trimmed == Header;
		}
		if (!bInSection)
		{
			NewText += Line + "\n";
		}
	}
	while (NewText.EndsWith("\n\n") || NewText == "\n")
	{
		NewText = NewText.LeftChop(1);
	}
	if (!Lines.IsEmpty())
	{
		NewText += (NewText.IsEmpty() ? "" : "\n") + Header + "\n";
		for (const FString& Line : Lines)
		{
			NewText += Line + "\n";
		}
	}
	// A file that would come out as it is stays untouched: another run reading it at the same time
	// then never sees it change, and its time stamp keeps saying when it last really changed.
	if (bExists ? NewText == Text : NewText.IsEmpty())
	{
		return true;
	}
	return FFileHelper::SaveStringToFile(NewText, *Filename);
}

const FConfigFile& FConfigCacheIni::Find(FName ConfigName)
{
	if (const FConfigFile* Existing = Files.Find(ConfigName))
	{
		return *Existing;
	}
	FConfigFile& File = Files.Add(ConfigName);
	File.Read(FPaths::Combine(FPaths::ProjectConfigDir(), ConfigName.ToString() + ".ini"));
	return File;
}

void UObject::LoadConfig()
{
	UClass* Class = GetClass();
	if (Class->GetConfigName().IsNone())
	{
		return;
	}
	const FConfigFile& File = GConfig->Find(Class->GetConfigName());
	const FString Section = Class->GetPathName();
	for (FProperty* Property : Class->GetProperties())
	{
		if (!Property->HasAnyPropertyFlags(CPF_Config))
		{
			continue;
		}
		const TArray<FString>* Values = File.FindValues(Section, Property->GetName());
		if (!Values)
		{
			continue;
		}
		void* Value = Property->ContainerPtrToValuePtr(this);
		FString Error;
		bool bOk = true;
		FArrayProperty* ArrayProperty = dynamic_cast<FArrayProperty*>(Property);
		if (ArrayProperty && (Values->Num() != 1 || !(*Values)[0].StartsWith("(")))
		{
			// One array element per "+Key=" line.
			ArrayProperty->Resize(Value, Values->Num());
			for (int32 Index = 0; Index < Values->Num() && bOk; ++Index)
			{
				bOk = ImportConfigValue(*ArrayProperty->GetInner(), (*Values)[Index], ArrayProperty->GetElement(Value, Index), Error);
			}
		}
		else if (Values->IsEmpty())
		{
			Property->ClearValue(Value);
		}
		else if (const FMapProperty* MapProperty = dynamic_cast<FMapProperty*>(Property))
		{
			// Each entry sets its key over the defaults; one that does not read is left out on its
			// own, so that the rest of the map and the defaults still hold.
			FStringView Buffer = Values->Last().View();
			bOk = MapProperty->ImportTextEntries(
				Buffer, Value,
				[&Section, MapProperty](int32 Position, FStringView EntryText, const FString& EntryError) {
					UE_LOG(LogConfig, Warning, "[%s] %s: entry %d %s left out: %s", *Section, *MapProperty->GetName(), Position, *FString(EntryText), *EntryError);
					return true;
				},
				Error);
		}
		else
		{
			bOk = ImportConfigValue(*Property, Values->Last(), Value, Error);
			if (!bOk && ArrayProperty)
			{
				// One "+Key=(Member=Value,...)" line of an array of structs is its only element,
				// not the whole array written in parentheses.
				FString ElementError;
				ArrayProperty->Resize(Value, 1);
				bOk = ImportConfigValue(*ArrayProperty->GetInner(), Values->Last(), ArrayProperty->GetElement(Value, 0), ElementError);
			}
		}
		if (!bOk)
		{
			// The value itself is not repeated: config values may be secrets.
			UE_LOG(LogConfig, Warning, "[%s] %s: %s", *Section, *Property->GetName(), *Error);
		}
	}
}
