#pragma once

#include "CoreMinimal.h"

struct FEngineAssets
{
	// Works on the project in ProjectDir: its Content folder becomes /Game/, packages load from
	// the mounted content folders and the asset registry lists what they hold. Temporary files of
	// saves whose writer was killed are removed from the project's folders first.
	static void MountProject(const FString& ProjectDir);
};
