#pragma once

#include "Misc/FilePath.h"

struct FCorvaneFixturesLibrary;
struct FCorvaneProject;

// Reads the designer's XML files. A file that is not XML at all is reported to the user with a
// message box; one whose root is not the designer's "head" is refused quietly. Both return false
// then; anything unexpected below the root is skipped.
class FCorvaneXMLReader
{
public:
	// Replaces OutProject with the project in the file. An empty path gives an empty project.
	static bool ReadProject(const FFilePath& FilePath, FCorvaneProject& OutProject);
	// Appends the fixture types of the file to InOutLibrary. An empty path adds nothing.
	static bool ReadFixturesLibrary(const FFilePath& FilePath, FCorvaneFixturesLibrary& InOutLibrary);
};
