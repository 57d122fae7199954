// Feeds arbitrary bytes to the geometry file reader, twice into the same structure so that the
// reimport path (arrays resized, earlier values kept) runs as well.

#include "FuzzInputFile.h"
#include "Logging/LogMacros.h"
#include "Project/CorvaneCVUEData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Broken input raises ensures on purpose; their log lines would drown the fuzzer's output.
	FLog::SetConsoleOutputEnabled(false);
	static const FFuzzInputFile File(".cvue");
	if (File.Write(Data, Size))
	{
		FCorvaneCVUEData Geometry;
		Geometry.ParseByFilePath(File.GetPath());
		Geometry.ParseByFilePath(File.GetPath());
	}
	return 0;
}
