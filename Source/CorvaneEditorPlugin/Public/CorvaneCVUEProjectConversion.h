#pragma once

class UCorvaneProjectDataAsset;
struct FCorvaneCVUEData;

// Rebuilds the project of ProjectDataAsset from a geometry file's parsed data, so that tables,
// spawning and DMX run on it as on a project read from a project file: one library fixture per
// pixel pattern, one scene item per spline record, and a single or spline path fixture for each
// record of a known kind. The project is replaced as a whole; nothing is marked or saved.
void ConvertCVUEDataToProject(UCorvaneProjectDataAsset& ProjectDataAsset, const FCorvaneCVUEData& Data);
