// Writes a generated project (see GeneratedProject.h) into a project directory, so that the editor
// host can be timed on it as a person runs it:
//
//   corvane-editor -C DIR init
//   WriteGeneratedProject DIR 100000
//   corvane-editor -C DIR spawn /Game/CorvanePlugin/Data/Generated100000
//   /usr/bin/time -v corvane-editor -C DIR level >/dev/null

#include "EditorAssetLibrary.h"
#include "Engine/Engine.h"
#include "GeneratedProject.h"
#include "UObject/Package.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int ArgumentCount, char** Arguments)
{
	const int32 ItemCount = ArgumentCount == 3 ? std::atoi(Arguments[2]) : 0;
	if (ItemCount <= 0)
	{
		std::fprintf(stderr, "usage: %s PROJECT_DIR ITEMS\n", Arguments[0]);
		return 2;
	}
	GeneratedProject::StartEditor(FString(std::string(Arguments[1])), CORVANE_PLUGIN_DIR);
	GeneratedProject::Make(ItemCount);
	// What the generator made was never edited, so nothing marked it modified: every package of the
	// project is written.
	TArray<UObject*> Packages;
	GetObjectsOfClass(UPackage::StaticClass(), Packages, false);
	for (UObject* Package : Packages)
	{
		if (Package->GetName().StartsWith("/Game/"))
		{
			static_cast<UPackage*>(Package)->SetDirtyFlag(true);
		}
	}
	const bool bSaved = UEditorAssetLibrary::SaveDirtyPackages();
	GEngine->PreExit();
	return bSaved ? 0 : 1;
}
