#include "EditorPerProjectUserSettings.h"

#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

namespace
{
// Values may hold anything a path can. One that would not read back as it stands (a leading
// quote, a line break, spaces at either end, nothing at all) is quoted, so that quotes,
// backslashes and line breaks come back as they were; any other is written plainly.
bool NeedsQuotes(const FString& Value)
{
	return Value.IsEmpty() || Value.StartsWith("\"") || Value.Contains("\n") || Value.Contains("\r") || Value.TrimStartAndEnd() != Value;
}

FString Quote(const FString& Value)
{
	if (!NeedsQuotes(Value))
	{
		return Value;
	}
	FString Quoted = "\"";
	for (const char Character : Value.View())
	{
		switch (Character)
		{
		case '"': Quoted += "\\\""; break;
		case '\\': Quoted += "\\\\"; break;
		case '\n': Quoted += "\\n"; break;
		default: Quoted.AppendChar(Character);
		}
	}
	return Quoted + "\"";
}

// Sections written while the project is open read-only, by settings file and then by section.
TMap<FString, TMap<FString, TArray<FString>>>& UnsavedSections()
{
	static TMap<FString, TMap<FString, TArray<FString>>> Sections;
	return Sections;
}

FConfigFile ReadSettings(const FString& Section)
{
	FConfigFile Config;
	const TMap<FString, TArray<FString>>* Unsaved = UnsavedSections().Find(EditorPerProjectUserSettings::GetFilename());
	const TArray<FString>* Lines = Unsaved ? Unsaved->Find(Section) : nullptr;
	if (!Lines)
	{
		Config.Read(EditorPerProjectUserSettings::GetFilename());
		return Config;
	}
	FString Text = "[" + Section + "]\n";
	for (const FString& Line : *Lines)
	{
		Text += Line + "\n";
	}
	Config.ParseText(Text.View(), EditorPerProjectUserSettings::GetFilename());
	return Config;
}
} // namespace

FString EditorPerProjectUserSettings::GetFilename()
{
	return FPaths::Combine(FPaths::ProjectConfigDir(), "EditorPerProjectUserSettings.ini");
}

TArray<FString> EditorPerProjectUserSettings::GetValues(const FString& Section, const FString& Key)
{
	const FConfigFile Config = ReadSettings(Section);
	const TArray<FString>* Values = Config.FindValues(Section, Key);
	return Values ? *Values : TArray<FString>();
}

FString EditorPerProjectUserSettings::GetValue(const FString& Section, const FString& Key)
{
	const TArray<FString> Values = GetValues(Section, Key);
	return Values.IsEmpty() ? FString() : Values.Last();
}

bool EditorPerProjectUserSettings::SetSection(const FString& Section, const TArray<TPair<FString, FString>>& Entries)
{
	TMap<FString, int32> Uses;
	for (const TPair<FString, FString>& Entry : Entries)
	{
		++Uses.FindOrAdd(Entry.Key);
	}
	// A key that comes several times is an array: each line appends.
	TArray<FString> Lines;
	for (const TPair<FString, FString>& Entry : Entries)
	{
		Lines.Add((Uses[Entry.Key] > 1 ? "+" : "") + Entry.Key + "=" + Quote(Entry.Value));
	}
	if (FApp::IsProjectReadOnly())
	{
		UnsavedSections().FindOrAdd(EditorPerProjectUserSettings::GetFilename()).Add(Section, Lines);
		return true;
	}
	if (TMap<FString, TArray<FString>>* Unsaved = UnsavedSections().Find(EditorPerProjectUserSettings::GetFilename()))
	{
		Unsaved->Remove(Section);
	}
	if (!FConfigFile::WriteSection(EditorPerProjectUserSettings::GetFilename(), Section, Lines))
	{
		return false;
	}
	GConfig->Reset();
	return true;
}
