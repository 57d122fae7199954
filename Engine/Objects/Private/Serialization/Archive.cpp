/*
 * Implements the byte-level side of archives. Helpers on FArchive build names, strings, bools,
 * packed integers and checked counts out of raw Serialize calls. There are three back ends: a
 * growable memory writer, a bounds-checked memory reader, and a buffered file writer that can
 * patch bytes it has already written. Each helper serves both loading and saving by branching on
 * IsLoading or IsSaving, reading into or writing from the variable it is given. Errors are sticky:
 * the first reason is kept, and the back ends stop moving data once one is set.
 */
#include "Serialization/Archive.h"

#include "UObject/Object.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

void FArchive::SetError(const FString& Reason)
{
	// Only the first error is kept, because later failures usually follow from it.
	if (ErrorText.IsEmpty())
	{
		ErrorText = Reason.IsEmpty() ? FString("unknown error") : Reason;
	}
}

void FArchive::SerializeName(FName& Name)
{
	if (IsLoading())
	{
		FString Text;
		*this << Text;
		Name = FName(Text);
	}
	else
	{
		// None is saved as an empty string.
		FString Text = Name.IsNone() ? FString() : Name.ToString();
		*this << Text;
	}
}

void FArchive::SerializeObjectReference(UObject*& Object, FString& Path)
{
	if (IsLoading())
	{
		// Loading never resolves the object. It clears the pointer and leaves the path for the
		// caller to resolve.
		Object = nullptr;
		*this << Path;
		return;
	}
	FString Text = Object ? Object->GetPathName() : Path;
	*this << Text;
}

FArchive& FArchive::operator<<(bool& Value)
{
	uint8 Byte = Value ? 1 : 0;
	*this << Byte;
	// Any non-zero byte loads as true.
	Value = Byte != 0;
	return *this;
}

FArchive& FArchive::operator<<(FString& Value)
{
	int32 Length = Value.Len();
	// Each char needs at least one byte, so a loaded length longer than the bytes that remain is
	// rejected before anything is allocated. On failure the string is emptied.
	if (!SerializeCount(Length, 1))
	{
		Value.Empty();
		return *this;
	}
	if (IsLoading())
	{
		std::string Text(static_cast<SIZE_T>(Length), '\0');
		Serialize(Text.data(), Length);
		Value = FString(std::move(Text));
	}
	else
	{
		Serialize(const_cast<char*>(*Value), Length);
	}
	return *this;
}

void FArchive::SerializePackedInt(uint64& Value)
{
	if (IsSaving())
	{
		uint64 Rest = Value;
		do
		{
			// Seven bits go in each byte, lowest first, with the high bit set while more bytes
			// follow. For example, 300 is written as 0xAC then 0x02, and it reads back as 44 | 2
			// << 7.
			uint8 Byte = static_cast<uint8>(Rest & 0x7f) | (Rest > 0x7f ? 0x80 : 0);
			*this << Byte;
			Rest >>= 7;
		} while (Rest != 0);
		return;
	}
	Value = 0;
	// At most ten bytes are read. If the tenth byte still has its high bit set, the loop ends and
	// the error below is set.
	for (int32 Shift = 0; Shift < 64 && !IsError(); Shift += 7)
	{
		uint8 Byte = 0;
		*this << Byte;
		Value |= static_cast<uint64>(Byte & 0x7f) << Shift;
		if ((Byte & 0x80) == 0)
		{
			return;
		}
	}
	SetError("a packed number runs on past 64 bits");
}

bool FArchive::SerializeCount(int32& Count, int64 MinBytesPerItem)
{
	*this << Count;
	// Example: a count of 1000 items of at least 4 bytes each, with 100 bytes left, fails because
	// 1000 > 25. The count is zeroed so that a caller ignoring the result loops no times.
	if (IsLoading() && (Count < 0 || (MinBytesPerItem > 0 && Count > Remaining() / MinBytesPerItem)))
	{
		SetError(FString::Printf("a count of %d does not fit the %lld bytes left", Count, static_cast<long long>(Remaining())));
		Count = 0;
		return false;
	}
	return !IsError();
}

void FMemoryWriter::Serialize(void* Data, int64 Length)
{
	if (Length <= 0 || IsError())
	{
		return;
	}
	const int64 End = Position + Length;
	// Positions are int64, but the byte array is sized and indexed by int32.
	if (End > INT32_MAX)
	{
		SetError(FString::Printf("%lld bytes do not fit in a byte array", static_cast<long long>(End)));
		return;
	}
	if (End > Bytes.Num())
	{
		// A write past the end grows the array. After a Seek backwards, the write overwrites bytes
		// in place.
		Bytes.SetNum(static_cast<int32>(End));
	}
	std::memcpy(Bytes.GetData() + Position, Data, static_cast<SIZE_T>(Length));
	Position = End;
}

void FMemoryReader::Serialize(void* Out, int64 Length)
{
	if (Length <= 0)
	{
		return;
	}
	if (IsError() || Length > Size - Position)
	{
		SetError(FString::Printf("read of %lld bytes at offset %lld runs past the end (%lld bytes)",
			static_cast<long long>(Length), static_cast<long long>(Position), static_cast<long long>(Size)));
		// A failed read zero-fills the destination and parks the position at the end, so the
		// caller sees zeros and every later read fails too.
		std::memset(Out, 0, static_cast<SIZE_T>(Length));
		Position = Size;
		return;
	}
	std::memcpy(Out, Data + Position, static_cast<SIZE_T>(Length));
	Position += Length;
}

void FMemoryReader::Seek(int64 InPosition)
{
	if (InPosition < 0 || InPosition > Size)
	{
		SetError(FString::Printf("seek to %lld outside %lld bytes", static_cast<long long>(InPosition), static_cast<long long>(Size)));
		// An out-of-range seek parks the position at the end, the same way a failed read does.
		Position = Size;
		return;
	}
	Position = InPosition;
}

namespace
{
// Large enough that the system call per flush is noise next to the copying.
constexpr SIZE_T FileWriterBufferSize = 1 << 20;
} // namespace

FFileWriterArchive::FFileWriterArchive(const FString& Filename) : FArchive(false), File(*Filename)
{
	if (!File.IsOpen())
	{
		SetError(FString::Printf("'%s' cannot be created (%s)", *Filename, std::strerror(errno)));
	}
	Buffer.reserve(FileWriterBufferSize);
}

void FFileWriterArchive::Serialize(void* Data, int64 Length)
{
	if (Length <= 0 || IsError())
	{
		return;
	}
	// Sizes are written back over a placeholder once what they measure is out. Such a patch goes
	// into the buffer while its bytes are still there, or straight to its place in the file, and
	// leaves the buffer as it is: flushing around every patch would turn a save into a storm of
	// tiny writes.
	const int64 BufferEnd = BufferStart + static_cast<int64>(Buffer.size());
	// Buffer holds the unwritten bytes of the file, starting at BufferStart. Position may lie
	// anywhere after a Seek.
	if (Position >= BufferStart && Position + Length <= BufferEnd)
	{
		std::memcpy(Buffer.data() + (Position - BufferStart), Data, static_cast<SIZE_T>(Length));
		Position += Length;
		return;
	}
	// This patch lies wholly before the buffer, in bytes that have already been flushed.
	if (Position + Length <= BufferStart)
	{
		if (!File.WriteAt(Position, Data, Length))
		{
			SetError("the file cannot be written");
			return;
		}
		Position += Length;
		return;
	}
	// Any other write flushes first and restarts the buffer at Position. That covers a write that
	// is not at the buffer's end, one that straddles its start, and one that would overflow it.
	if (Position != BufferStart + static_cast<int64>(Buffer.size()) || Buffer.size() + static_cast<SIZE_T>(Length) > FileWriterBufferSize)
	{
		if (!Flush())
		{
			return;
		}
		BufferStart = Position;
	}
	if (static_cast<SIZE_T>(Length) >= FileWriterBufferSize)
	{
		// A large block goes straight to the file.
		if (!File.WriteAt(Position, Data, Length))
		{
			SetError("the file cannot be written");
			return;
		}
		Position += Length;
		// Written is the highest file offset reached so far by bytes actually written to the file.
		Written = std::max(Written, Position);
		BufferStart = Position;
		return;
	}
	const uint8* Bytes = static_cast<const uint8*>(Data);
	Buffer.insert(Buffer.end(), Bytes, Bytes + Length);
	Position += Length;
}

void FFileWriterArchive::Seek(int64 InPosition)
{
	if (InPosition < 0)
	{
		SetError(FString::Printf("seek to %lld", static_cast<long long>(InPosition)));
		return;
	}
	// Only negative positions are rejected. Bytes reach the new position when the next write
	// lands.
	Position = InPosition;
}

bool FFileWriterArchive::Flush()
{
	if (!Buffer.empty() && !File.WriteAt(BufferStart, Buffer.data(), static_cast<int64>(Buffer.size())))
	{
		SetError("the file cannot be written");
		return false;
	}
	Written = std::max(Written, BufferStart + static_cast<int64>(Buffer.size()));
	Buffer.clear();
	return true;
}

bool FFileWriterArchive::ReadBack(int64 Offset, void* Data, int64 Length)
{
	if (!IsError() && Flush())
	{
		// After the flush the buffer is empty. Restarting it at Position keeps the next write
		// contiguous with the buffer.
		BufferStart = Position;
		if (File.ReadAt(Offset, Data, Length))
		{
			return true;
		}
		SetError("the file cannot be read back");
	}
	return false;
}

bool FFileWriterArchive::Commit()
{
	// Commit fails without flushing if an error is already set.
	return !IsError() && Flush() && File.Commit();
}
