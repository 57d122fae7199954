#pragma once

// The file readers take a path, so each fuzz input goes through a file of the process's own:
// in shared memory where there is some, so that millions of inputs do not wear a disk.

#include "Misc/FilePath.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class FFuzzInputFile
{
public:
	explicit FFuzzInputFile(const char* Extension)
	{
		const std::filesystem::path Folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
		Path = (Folder / ("corvane-fuzz-" + std::to_string(getpid()) + Extension)).string();
	}
	~FFuzzInputFile() { std::remove(Path.c_str()); }
	FFuzzInputFile(const FFuzzInputFile&) = delete;
	FFuzzInputFile& operator=(const FFuzzInputFile&) = delete;

	// Replaces the file's content with the input; false when it could not be written whole.
	bool Write(const uint8_t* Data, size_t Size) const
	{
		std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
		Stream.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
		return static_cast<bool>(Stream);
	}

	FFilePath GetPath() const { return FFilePath{FString(Path)}; }

private:
	std::string Path;
};
