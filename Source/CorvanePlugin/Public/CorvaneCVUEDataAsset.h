#pragma once

#include "Engine/DataAsset.h"
#include "Project/CorvaneCVUEData.h"

// An imported geometry and pixel-mapping (.cvue) file.
class UCorvaneCVUEDataAsset : public UDataAsset
{
	DECLARE_CLASS(UCorvaneCVUEDataAsset, UDataAsset)

	// Reads FilePath again into Data (a details panel button). A file that cannot be read leaves Data
	// as it was. Not saved here.
	void Reimport();

	FFilePath FilePath;
	FCorvaneCVUEData Data;
};
