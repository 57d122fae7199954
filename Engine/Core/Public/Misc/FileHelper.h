#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// Whole-file reads and atomic whole-file writes.
struct FFileHelper
{
	// Reads the whole file; false (and an empty array) when it cannot be opened or read.
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
	// Reads the whole file as text, decoding it as BufferToString does.
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);
	// Bytes to text: a UTF-16 (LE or BE) byte order mark selects UTF-16, a UTF-8 mark is
	// dropped, anything else is taken as UTF-8.
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	// Writes through a temporary file in the same folder that is flushed to disk and then renamed
	// over the target, so that a reader sees either the old or the new file, never half of one.
	// Missing folders are created.
	static bool SaveArrayToFile(const uint8* Data, int64 Size, const TCHAR* Filename);
	static bool SaveArrayToFile(const TArray<uint8>& Data, const TCHAR* Filename)
	{
		return SaveArrayToFile(Data.GetData(), Data.Num(), Filename);
	}
	static bool SaveStringToFile(FStringView Text, const TCHAR* Filename);

	// The temporary file a save of Filename writes before renaming it over the target:
	// "<Filename>.tmp-<writer's process id>-<random>", so that one left by a writer that was killed
	// can be told from one still being written.
	static FString MakeTemporaryFilename(const TCHAR* Filename);
	// Removes the temporary files of saves of Filename whose writer process is gone (every save
	// does this first). Returns how many were removed.
	static int32 RemoveAbandonedTemporaries(const TCHAR* Filename);
	// The same for every file in the folder and its sub-folders, as at start-up.
	static int32 RemoveAbandonedTemporariesUnder(const TCHAR* Directory);

	// Files opened for reading by this helper since the process started.
	static int64 GetFileOpenCount();
};
