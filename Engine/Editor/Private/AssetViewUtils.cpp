/*
 * Stores a colour for each content folder in the [PathColor] section of the per-project user
 * settings file, one line per folder in the form folder=(R=..,G=..,B=..,A=..). Folder paths are
 * trimmed and lose their trailing slashes before use, and matching ignores letter case. While the
 * project is read-only, SetPathColor keeps changes in an in-memory map keyed by settings file and
 * lower-case folder, and GetPathColor checks that map before the file. A later writable
 * SetPathColor drops that folder's unsaved entry and rewrites the whole section.
 */
#include "AssetViewUtils.h"

#include "EditorPerProjectUserSettings.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"

#include <cstdio>

DEFINE_LOG_CATEGORY_STATIC(LogContentBrowser, Log, All);

namespace
{
const FString PathColorSection = "PathColor";

// A lone "/" is kept; " /Game/Art// " becomes "/Game/Art".
FString NormalizeFolder(const FString& FolderPath)
{
	FString Folder = FolderPath.TrimStartAndEnd();
	while (Folder.Len() > 1 && Folder.EndsWith("/"))
	{
		Folder = Folder.LeftChop(1);
	}
	return Folder;
}

// Nine significant digits bring every float back exactly.
FString ColorToString(const FLinearColor& Color)
{
	return FString::Printf("(R=%.9g,G=%.9g,B=%.9g,A=%.9g)", Color.R, Color.G, Color.B, Color.A);
}

TOptional<FLinearColor> ColorFromString(const FString& Text)
{
	FLinearColor Color;
	char End = 0;
	// All five conversions must succeed and the character after A's number must be ')'.
	// "(R=1,G=0,B=0,A=1)" parses; a missing bracket or a non-numeric value gives an unset result.
	if (std::sscanf(*Text, "(R=%f,G=%f,B=%f,A=%f%c", &Color.R, &Color.G, &Color.B, &Color.A, &End) == 5 && End == ')')
	{
		return Color;
	}
	return {};
}

TArray<FString> ReadSettingsLines()
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *EditorPerProjectUserSettings::GetFilename());
	TArray<FString> Lines;
	// Empty lines are kept, and a trailing '\r' is cut below so that CRLF and LF files split
	// alike.
	Text.ParseIntoArray(Lines, "\n", false);
	for (FString& Line : Lines)
	{
		if (Line.EndsWith("\r"))
		{
			Line = Line.LeftChop(1);
		}
	}
	return Lines;
}

bool IsSectionHeader(const FString& Line)
{
	return Line.StartsWith("[") && Line.EndsWith("]");
}

// Colours set while the project is open read-only, by settings file and then by folder (in lower
// case): shown for the rest of the run, as the editor shows a setting it has not written yet.
TMap<FString, TMap<FString, TOptional<FLinearColor>>>& UnsavedColors()
{
	static TMap<FString, TMap<FString, TOptional<FLinearColor>>> Colors;
	return Colors;
}
} // namespace

bool AssetViewUtils::SetPathColor(const FString& FolderPath, TOptional<FLinearColor> FolderColor)
{
	const FString Folder = NormalizeFolder(FolderPath);
	// An '=' would end the key early and a line break would split the entry across lines in the
	// settings file.
	if (Folder.IsEmpty() || Folder.Contains("=") || Folder.Contains("\n") || Folder.Contains("\r"))
	{
		UE_LOG(LogContentBrowser, Error, "'%s' is not a folder path; its colour is not changed.", *FolderPath);
		return false;
	}
	if (FApp::IsProjectReadOnly())
	{
		// An unset colour is stored too, so clearing a colour while read-only hides any colour the
		// file still holds.
		UnsavedColors().FindOrAdd(EditorPerProjectUserSettings::GetFilename()).Add(Folder.ToLower(), FolderColor);
		return true;
	}
	if (TMap<FString, TOptional<FLinearColor>>* Unsaved = UnsavedColors().Find(EditorPerProjectUserSettings::GetFilename()))
	{
		// The file is about to hold the current choice, so an older unsaved value must not shadow
		// it.
		Unsaved->Remove(Folder.ToLower());
	}
	// The other folders keep their colours; the section is written anew.
	TArray<FString> Colors;
	bool bInColorSection = false;
	for (const FString& Line : ReadSettingsLines())
	{
		const FString Trimmed = Line.TrimStartAndEnd();
		if (IsSectionHeader(Trimmed))
		{
			bInColorSection = Trimmed == "[" + PathColorSection + "]";
			continue;
		}
		FString Key;
		// Keeps every non-empty line of the section except those whose key names this folder in
		// any case or slash form; lines without '=' are kept unchanged.
		if (bInColorSection && !Trimmed.IsEmpty() && !(Trimmed.Split("=", &Key, nullptr) && NormalizeFolder(Key).Equals(Folder, ESearchCase::IgnoreCase)))
		{
			Colors.Add(Trimmed);
		}
	}
	// An unset colour just leaves the folder out, which clears it.
	if (FolderColor.IsSet())
	{
		Colors.Add(Folder + "=" + ColorToString(FolderColor.GetValue()));
	}
	// The section is replaced by Colors, so the folder's new line comes after all the others.
	if (!FConfigFile::WriteSection(EditorPerProjectUserSettings::GetFilename(), PathColorSection, Colors))
	{
		UE_LOG(LogContentBrowser, Error, "The colour of '%s' could not be kept: '%s' cannot be written.", *Folder, *EditorPerProjectUserSettings::GetFilename());
		return false;
	}
	return true;
}

TOptional<FLinearColor> AssetViewUtils::GetPathColor(const FString& FolderPath)
{
	const FString Folder = NormalizeFolder(FolderPath);
	if (const TMap<FString, TOptional<FLinearColor>>* Unsaved = UnsavedColors().Find(EditorPerProjectUserSettings::GetFilename()))
	{
		// A hit returns even an unset value, so a read-only clear reads as no colour.
		if (const TOptional<FLinearColor>* Color = Unsaved->Find(Folder.ToLower()))
		{
			return *Color;
		}
	}
	TOptional<FLinearColor> Found;
	// Keys are compared as folders, whatever their letter case; the last line wins.
	bool bInColorSection = false;
	for (const FString& Line : ReadSettingsLines())
	{
		const FString Trimmed = Line.TrimStartAndEnd();
		if (IsSectionHeader(Trimmed))
		{
			bInColorSection = Trimmed == "[" + PathColorSection + "]";
			continue;
		}
		FString Key;
		FString Value;
		if (bInColorSection && Trimmed.Split("=", &Key, &Value) && NormalizeFolder(Key).Equals(Folder, ESearchCase::IgnoreCase))
		{
			// A later matching line overwrites an earlier one, and an unparsable value resets
			// Found to unset.
			Found = ColorFromString(Value.TrimStartAndEnd());
		}
	}
	return Found;
}
