#pragma once

#include "CoreMinimal.h"
#include "Misc/FileHelper.h"

#include <bit>

class UObject;

static_assert(std::endian::native == std::endian::little, "saved files are little-endian and written as the host lays them out");

// Both directions of binary saving through one interface, as the engine's archives: the same
// code writes a value when saving and reads it back when loading. A reader never reads outside
// its data: running past the end sets the error state and yields zeros.
class FArchive
{
public:
	virtual ~FArchive() = default;

	bool IsLoading() const { return bLoading; }
	bool IsSaving() const { return !bLoading; }
	bool IsError() const { return !ErrorText.IsEmpty(); }
	const FString& GetError() const { return ErrorText; }
	// Keeps the first error: it is the one that explains the others.
	void SetError(const FString& Reason);

	virtual void Serialize(void* Data, int64 Length) = 0;
	virtual int64 Tell() const = 0;
	virtual void Seek(int64 Position) = 0;
	virtual int64 TotalSize() const = 0;
	int64 Remaining() const { return TotalSize() - Tell(); }

	// Names go through a table of the archive when it has one, else as text.
	virtual void SerializeName(FName& Name);

	// An object reference. Saving writes Object, or, when it is null, the path it keeps (an object
	// that could not be loaded); loading reads one back as the object when the archive has it at
	// hand, else as a path for the caller to resolve (Object null). Here: the path as text.
	virtual void SerializeObjectReference(UObject*& Object, FString& Path);

	// When saving: what a load starts the object from before it reads the object's saved values,
	// so that only the values that differ from it need saving. Null: everything is saved.
	virtual const UObject* GetSavedDefaults(const UObject* Object) { return nullptr; }

	FArchive& operator<<(bool& Value);
	FArchive& operator<<(uint8& Value) { Serialize(&Value, 1); return *this; }
	FArchive& operator<<(int32& Value) { Serialize(&Value, 4); return *this; }
	FArchive& operator<<(uint32& Value) { Serialize(&Value, 4); return *this; }
	FArchive& operator<<(int64& Value) { Serialize(&Value, 8); return *this; }
	FArchive& operator<<(float& Value) { Serialize(&Value, 4); return *this; }
	FArchive& operator<<(FString& Value);
	FArchive& operator<<(FName& Value) { SerializeName(Value); return *this; }

	// Reads a length written before a block and checks it against what is left, so that a damaged
	// length cannot make the reader allocate or read beyond the data.
	bool SerializeCount(int32& Count, int64 MinBytesPerItem);

	// Unsigned LEB128: seven bits a byte, lowest first, so that small numbers take one byte.
	void SerializePackedInt(uint64& Value);

	// How tagged properties give their sizes: as written now (see UStruct::SerializeTaggedProperties),
	// or, in files of older asset formats, in 32 bits (the first) or 64 bits (the second); a reader
	// of such a file is told so, so that projects saved then still load.
	enum class EPropertySizes : uint8
	{
		Current,
		Narrow,
		Wide,
	};
	EPropertySizes GetPropertySizes() const { return PropertySizes; }
	void SetPropertySizes(EPropertySizes InSizes) { PropertySizes = InSizes; }

protected:
	explicit FArchive(bool bInLoading) : bLoading(bInLoading) {}

private:
	bool bLoading;
	EPropertySizes PropertySizes = EPropertySizes::Current;
	FString ErrorText;
};

// Writes into a byte array it is given; more than the 2 GiB an array holds is an error.
class FMemoryWriter : public FArchive
{
public:
	explicit FMemoryWriter(TArray<uint8>& InBytes) : FArchive(false), Bytes(InBytes) {}
	void Serialize(void* Data, int64 Length) override;
	int64 Tell() const override { return Position; }
	void Seek(int64 InPosition) override { Position = InPosition; }
	int64 TotalSize() const override { return Bytes.Num(); }

private:
	TArray<uint8>& Bytes;
	int64 Position = 0;
};

// Reads from bytes it does not own.
class FMemoryReader : public FArchive
{
public:
	FMemoryReader(const uint8* InData, int64 InSize) : FArchive(true), Data(InData), Size(InSize) {}
	explicit FMemoryReader(const TArray<uint8>& Bytes) : FMemoryReader(Bytes.GetData(), Bytes.Num()) {}
	void Serialize(void* Out, int64 Length) override;
	int64 Tell() const override { return Position; }
	void Seek(int64 InPosition) override;
	int64 TotalSize() const override { return Size; }

private:
	const uint8* Data;
	int64 Size;
	int64 Position = 0;
};

// Writes a file through a buffer, atomically (FAtomicFileWriter): the target is replaced only by a
// successful Commit, so that saving a large object streams to disk instead of building the whole
// file in memory. Seeking back (to fill in a size written before its data) is allowed. A failed
// write sets the error state and stops all further writing.
class FFileWriterArchive : public FArchive
{
public:
	explicit FFileWriterArchive(const FString& Filename);
	void Serialize(void* Data, int64 Length) override;
	int64 Tell() const override { return Position; }
	void Seek(int64 InPosition) override;
	int64 TotalSize() const override { return std::max(Written, BufferStart + static_cast<int64>(Buffer.size())); }

	// Reads back bytes already written, as they are in the file.
	bool ReadBack(int64 Offset, void* Data, int64 Length);
	// Writes what is buffered and commits the file; false (the target untouched) on any error.
	bool Commit();

private:
	bool Flush();

	FAtomicFileWriter File;
	std::vector<uint8> Buffer;
	// The buffer holds the bytes from BufferStart on; Position is where the next byte goes.
	int64 BufferStart = 0;
	int64 Position = 0;
	// The end of what has reached the file.
	int64 Written = 0;
};
