#pragma once

#include "CoreMinimal.h"

// One ini file in the engine's format:
//   [/Script/Module.Class]     a section
//   Key=Value                  a value (a later line replaces an earlier one)
//   Key="Value"                a quoted value: the quotes go, \\ \" \n \uXXXX and \XX are decoded
//   +Key=Value                 appends to an array value
//   -Key=Value                 removes that entry from an array value
//   !Key=ClearArray            empties an array value
//   ; comment                  also lines starting with #
class FConfigFile
{
public:
	// Missing file: an empty config. Malformed lines are skipped with a warning naming the line.
	bool Read(const FString& Filename);
	void ParseText(FStringView Text, const FString& SourceName = FString());

	// Every value of the key in the order of the file (one per + line; one for a plain Key=).
	const TArray<FString>* FindValues(const FString& Section, const FString& Key) const;
	bool GetString(const FString& Section, const FString& Key, FString& OutValue) const;

	// Rewrites one section of an ini file with Lines ("Key=Value"), keeping every other line of
	// the file as it is; no lines remove the section. The section moves to the end of the file.
	// Written atomically, and only when that changes the file's text; false when the file cannot
	// be written, or the project is open read-only (FApp::IsProjectReadOnly).
	static bool WriteSection(const FString& Filename, const FString& Section, const TArray<FString>& Lines);

private:
	TMap<FString, TMap<FString, TArray<FString>>> Sections;
};

// The config files of the project by config name ("EditorConfig" is DIR/Config/EditorConfig.ini),
// read on first use.
class FConfigCacheIni
{
public:
	const FConfigFile& Find(FName ConfigName);
	// Forgets what was read, so the next use reads the files again (the project directory changed).
	void Reset() { Files.Empty(); }

private:
	TMap<FName, FConfigFile> Files;
};

extern FConfigCacheIni* GConfig;
