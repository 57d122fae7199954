#pragma once

// What the fuzz targets of the designer's XML readers share: the readers take a path, so every
// input goes through a file of the process's own, and the message box a broken file brings up is
// answered by a script instead of printed.

#include "Logging/LogMacros.h"
#include "Misc/FilePath.h"
#include "Misc/MessageDialog.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class FXMLReaderFuzzInput
{
public:
	// Writes the input to the process's file. A dialog backend made per input keeps the record of
	// shown dialogs from growing over millions of runs.
	FXMLReaderFuzzInput(const uint8_t* Data, size_t Size) : DialogScope(Dialogs)
	{
		static const FInputFile File;
		Path.FilePath = FString(File.Path);
		std::ofstream(File.Path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
	}

	const FFilePath& GetPath() const { return Path; }

private:
	struct FInputFile
	{
		FInputFile()
		{
			FLog::SetConsoleOutputEnabled(false);
			const std::filesystem::path Folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
			Path = (Folder / ("corvane-fuzz-xml-" + std::to_string(getpid()))).string();
		}
		~FInputFile() { std::remove(Path.c_str()); }

		std::string Path;
	};

	FScriptedMessageDialogBackend Dialogs;
	FScopedMessageDialogBackend DialogScope;
	FFilePath Path;
};
