#include "Misc/ConfigCacheIni.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
FConfigCacheIni GConfigInstance;

// Quoted top-level values are unquoted; escapes as in the text form of properties.
FString Unquote(const FString& Value)
{
	if (Value.Len() >= 2 && Value[0] == '"' && Value[Value.Len() - 1] == '"')
	{
		FStringView Buffer = Value.View();
		FString Token;
		if (FPropertyText::ReadToken(Buffer, Token) && Buffer.empty())
		{
			return Token;
		}
	}
	return Value;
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
				FStringView Buffer = (*Values)[Index].View();
				bOk = ArrayProperty->GetInner()->ImportText(Buffer, ArrayProperty->GetElement(Value, Index), Error);
			}
		}
		else if (Values->IsEmpty())
		{
			Property->ClearValue(Value);
		}
		else if (dynamic_cast<FStrProperty*>(Property))
		{
			// A plain text value is the whole rest of the line.
			*static_cast<FString*>(Value) = Values->Last();
		}
		else
		{
			FStringView Buffer = Values->Last().View();
			bOk = Property->ImportText(Buffer, Value, Error);
		}
		if (!bOk)
		{
			// The value itself is not repeated: config values may be secrets.
			UE_LOG(LogConfig, Warning, "[%s] %s: %s", *Section, *Property->GetName(), *Error);
		}
	}
}
