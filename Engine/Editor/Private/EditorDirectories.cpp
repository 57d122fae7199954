/*
 * Remembers the last folder used for each kind of file operation in the
 * /Script/UnrealEd.EditorDirectories section of the per-project user settings, with one key per
 * ELastDirectory value. Reading falls back to the project directory when nothing is stored or the
 * kind is out of range. Writing rebuilds the whole section from the stored values, with the given
 * kind replaced.
 */
#include "EditorDirectories.h"

#include "EditorPerProjectUserSettings.h"
#include "Misc/Paths.h"

#include <iterator>

DEFINE_LOG_CATEGORY_STATIC(LogEditorDirectories, Log, All);

namespace
{
const FString DirectoriesSection = "/Script/UnrealEd.EditorDirectories";

FString KeyOf(ELastDirectory::Type LastDir)
{
	static const TCHAR* const Keys[] = {"UNR", "BRUSH", "FBX", "FBXAnim", "GenericImport", "GenericExport", "GenericOpen", "GenericSave",
		"MeshImportExport", "WorldRoot", "Level", "Project", "NewAsset"};
	// Keys must follow the enum's order; the assertion checks only that the counts match.
	static_assert(std::size(Keys) == ELastDirectory::MAX);
	return Keys[LastDir];
}

bool IsKnown(ELastDirectory::Type LastDir)
{
	// Guards the array index used in KeyOf.
	return LastDir >= 0 && LastDir < ELastDirectory::MAX;
}
} // namespace

FEditorDirectories& FEditorDirectories::Get()
{
	static FEditorDirectories Directories;
	return Directories;
}

FString FEditorDirectories::GetLastDirectory(ELastDirectory::Type InLastDir) const
{
	const FString Remembered = IsKnown(InLastDir) ? EditorPerProjectUserSettings::GetValue(DirectoriesSection, KeyOf(InLastDir)) : FString();
	return Remembered.IsEmpty() ? FPaths::ProjectDir() : Remembered;
}

bool FEditorDirectories::SetLastDirectory(ELastDirectory::Type InLastDir, const FString& InLastStr)
{
	if (!IsKnown(InLastDir))
	{
		return false;
	}
	// The section holds every kind; the others keep their folders.
	TArray<TPair<FString, FString>> Entries;
	for (int32 Kind = 0; Kind < ELastDirectory::MAX; ++Kind)
	{
		const ELastDirectory::Type Type = static_cast<ELastDirectory::Type>(Kind);
		const FString Folder = Type == InLastDir ? InLastStr : EditorPerProjectUserSettings::GetValue(DirectoriesSection, KeyOf(Type));
		// Empty folders are left out, so setting an empty string forgets that kind, and
		// GetLastDirectory then falls back to the project directory.
		if (!Folder.IsEmpty())
		{
			Entries.Add({KeyOf(Type), Folder});
		}
	}
	if (!EditorPerProjectUserSettings::SetSection(DirectoriesSection, Entries))
	{
		UE_LOG(LogEditorDirectories, Error, "The last folder '%s' could not be kept: the per-user settings cannot be written.", *InLastStr);
		return false;
	}
	return true;
}
