#pragma once

// What the fuzz targets of the designer's XML readers share: every input goes through the
// process's input file, and the message box a broken file brings up is answered by a script
// instead of printed.

#include "FuzzInputFile.h"
#include "Logging/LogMacros.h"
#include "Misc/MessageDialog.h"

class FXMLReaderFuzzInput
{
public:
	// A dialog backend made per input keeps the record of shown dialogs from growing over
	// millions of runs.
	FXMLReaderFuzzInput(const uint8_t* Data, size_t Size) : DialogScope(Dialogs)
	{
		static const FFuzzInputFile File = [] {
			FLog::SetConsoleOutputEnabled(false);
			return FFuzzInputFile(".xml");
		}();
		File.Write(Data, Size);
		Path = File.GetPath();
	}

	const FFilePath& GetPath() const { return Path; }

private:
	FScriptedMessageDialogBackend Dialogs;
	FScopedMessageDialogBackend DialogScope;
	FFilePath Path;
};
