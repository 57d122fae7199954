#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// A whole file's bytes, of any size, either read into memory of their own (LoadFileToBytes: what
// another program does to the file afterwards cannot reach them) or mapped read-only from the
// file (MapFileReadOnly: read by the pages that are touched). Released when it goes.
class FFileBytes
{
public:
	FFileBytes() = default;
	~FFileBytes() { Reset(); }
	FFileBytes(const FFileBytes&) = delete;
	FFileBytes& operator=(const FFileBytes&) = delete;

	const uint8* GetData() const { return Data; }
	// The bytes to change in place (a parser that works inside its input); null for a mapped
	// file, whose pages are read-only.
	uint8* GetWritableData() { return bWritable ? Data : nullptr; }
	int64 Num() const { return Size; }
	// Releases the bytes now rather than when this goes.
	void Reset();

private:
	friend struct FFileHelper;

	uint8* Data = nullptr;
	int64 Size = 0;
	bool bWritable = false;
};

// A file written in pieces that appears under its name only when committed: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the target,
// so that a reader sees either the old or the new file, never half of one. Dropped without a
// commit (or when the commit fails), it leaves nothing behind.
class FAtomicFileWriter
{
public:
	// Creates missing folders and the temporary file; IsOpen tells whether that worked.
	explicit FAtomicFileWriter(const TCHAR* Filename);
	~FAtomicFileWriter();
	FAtomicFileWriter(const FAtomicFileWriter&) = delete;
	FAtomicFileWriter& operator=(const FAtomicFileWriter&) = delete;

	bool IsOpen() const { return Descriptor >= 0; }
	bool WriteAt(int64 Offset, const void* Data, int64 Size);
	// Reads back bytes written before, for checksums over what is really in the file.
	bool ReadAt(int64 Offset, void* Data, int64 Size) const;
	bool Commit();

private:
	void Discard();

	std::string Target;
	std::string Temporary;
	int Descriptor = -1;
};

// Whole-file reads and atomic whole-file writes.
struct FFileHelper
{
	// Reads the whole file; false (and an empty array) when it cannot be opened or read, is not a
	// regular file, or is too large for a byte array (2 GiB and more).
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
	// Reads the whole file, however large; false (and no bytes) when it cannot be opened or read,
	// is not a regular file, or does not keep the size it had when it was opened.
	static bool LoadFileToBytes(FFileBytes& Result, const TCHAR* Filename);
	// Maps the whole file; false when it cannot be opened or mapped or is not a regular file. A
	// mapped file that another program truncates kills the reader (SIGBUS) at the next page it
	// touches: only for files nobody changes while they are read.
	static bool MapFileReadOnly(FFileBytes& Result, const TCHAR* Filename);
	// Why LoadFileToArray cannot read this file, for the person who named it ("it is not a
	// regular file (a pipe, a device or a socket)", ...); empty when nothing stands in the way.
	static FString GetLoadProblem(const TCHAR* Filename);
	// Reads the whole file as text, decoding it as BufferToString does.
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);
	// Bytes to text: a UTF-16 (LE or BE) byte order mark selects UTF-16, a UTF-8 mark is
	// dropped, anything else is taken as UTF-8.
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	// Writes the file atomically through FAtomicFileWriter.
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

	// Files opened for reading by this helper since the process started; lets tests and the asset
	// benchmark see whether a file was read again.
	static int64 GetFileOpenCount();
};
