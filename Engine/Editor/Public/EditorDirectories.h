#pragma once

#include "CoreMinimal.h"

namespace ELastDirectory
{
// The kinds of file dialog whose last folder the editor remembers.
enum Type
{
	UNR,
	BRUSH,
	FBX,
	FBX_ANIM,
	GENERIC_IMPORT,
	GENERIC_EXPORT,
	GENERIC_OPEN,
	GENERIC_SAVE,
	MESH_IMPORT_EXPORT,
	WORLD_ROOT,
	LEVEL,
	PROJECT,
	NEW_ASSET,
	MAX
};
} // namespace ELastDirectory

// The folder each kind of file dialog last used, kept with the project's per-user editor state so
// that it is offered again in later runs.
class FEditorDirectories
{
public:
	static FEditorDirectories& Get();

	// The remembered folder; the project folder while none is remembered.
	FString GetLastDirectory(ELastDirectory::Type InLastDir) const;
	// False when it cannot be kept (the per-user settings cannot be written).
	bool SetLastDirectory(ELastDirectory::Type InLastDir, const FString& InLastStr);
};
