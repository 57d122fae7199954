// Feeds arbitrary bytes to the geometry file reader, which only reads from a path: each input is
// written to a file of this process and parsed from there, twice into the same structure so that
// the reimport path (arrays resized, earlier values kept) runs as well.

#include "Logging/LogMacros.h"
#include "Project/CorvaneCVUEData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
const std::string& InputPath()
{
	static const std::string Path = [] {
		const std::filesystem::path SharedMemory("/dev/shm");
		const std::filesystem::path Folder = std::filesystem::is_directory(SharedMemory) ? SharedMemory : std::filesystem::temp_directory_path();
		return (Folder / ("corvane-fuzz-cvue-" + std::to_string(getpid()) + ".cvue")).string();
	}();
	return Path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Broken input raises ensures on purpose; their log lines would drown the fuzzer's output.
	FLog::SetConsoleOutputEnabled(false);

	FILE* File = std::fopen(InputPath().c_str(), "wb");
	if (!File)
	{
		return 0;
	}
	const bool bWritten = std::fwrite(Data, 1, Size, File) == Size;
	std::fclose(File);
	if (bWritten)
	{
		FCorvaneCVUEData Geometry;
		Geometry.ParseByFilePath(FFilePath{FString(InputPath())});
		Geometry.ParseByFilePath(FFilePath{FString(InputPath())});
	}
	std::remove(InputPath().c_str());
	return 0;
}
