#pragma once

#include "Engine/DataAsset.h"
#include "Project/CorvaneProject.h"

// An imported project file: its model and where it was read from.
class UCorvaneProjectDataAsset : public UDataAsset
{
	DECLARE_CLASS(UCorvaneProjectDataAsset, UDataAsset)

	// A new ProjectPath is read at once; an unreadable file leaves an empty project. Not saved here.
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	FCorvaneProject Project;
	FFilePath ProjectPath;
};
