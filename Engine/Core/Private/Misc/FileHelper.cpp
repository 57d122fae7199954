#include "Misc/FileHelper.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::atomic<int64> GFileOpenCount{0};

std::string Utf16ToUtf8(const uint8* Buffer, int32 Size, bool bBigEndian)
{
	std::string Out;
	Out.reserve(static_cast<SIZE_T>(Size / 2));
	auto UnitAt = [&](int32 Index) -> uint32 {
		const uint8 First = Buffer[Index];
		const uint8 Second = Buffer[Index + 1];
		return bBigEndian ? (uint32(First) << 8 | Second) : (uint32(Second) << 8 | First);
	};
	for (int32 Index = 0; Index + 1 < Size; Index += 2)
	{
		uint32 Unit = UnitAt(Index);
		if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 3 < Size)
		{
			const uint32 Low = UnitAt(Index + 2);
			if (Low >= 0xDC00 && Low <= 0xDFFF)
			{
				Unit = 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00);
				Index += 2;
			}
		}
		// A surrogate half left over here has no partner and becomes the replacement character.
		StringConv::AppendUtf8(Out, Unit);
	}
	return Out;
}
constexpr std::string_view TemporaryMarker = ".tmp-";

// The writer's process id from a temporary file's name, "<target>.tmp-<pid>-<random>"; 0 when the
// name is not one of ours.
pid_t TemporaryWriter(std::string_view FileName)
{
	const SIZE_T Marker = FileName.rfind(TemporaryMarker);
	if (Marker == std::string_view::npos || Marker == 0)
	{
		return 0;
	}
	const std::string_view Rest = FileName.substr(Marker + TemporaryMarker.size());
	const SIZE_T Dash = Rest.find('-');
	const auto IsNumber = [](std::string_view Text) {
		return !Text.empty() && Text.size() <= 10 && std::all_of(Text.begin(), Text.end(), [](char Char) { return FCharUtils::IsDigit(Char); });
	};
	if (Dash == std::string_view::npos || !IsNumber(Rest.substr(0, Dash)) || !IsNumber(Rest.substr(Dash + 1)))
	{
		return 0;
	}
	const long long Writer = std::stoll(std::string(Rest.substr(0, Dash)));
	return Writer > 0 && Writer <= INT32_MAX ? static_cast<pid_t>(Writer) : 0;
}

bool IsWriterGone(pid_t Writer)
{
	// A process that exists but belongs to someone else answers EPERM: it is still there.
	return Writer != ::getpid() && ::kill(Writer, 0) != 0 && errno == ESRCH;
}

bool RemoveIfAbandoned(const std::filesystem::path& Path, std::string_view TargetName)
{
	const std::string FileName = Path.filename().string();
	const pid_t Writer = TemporaryWriter(FileName);
	if (Writer == 0 || (!TargetName.empty() && FileName.compare(0, FileName.rfind(TemporaryMarker), TargetName) != 0) || !IsWriterGone(Writer))
	{
		return false;
	}
	std::error_code Error;
	return std::filesystem::remove(Path, Error);
}
} // namespace

namespace
{
// Opens a file for reading without waiting: opening a pipe that has no writer would otherwise
// block until one comes, and such a file is refused once it is open anyway.
int OpenForReading(const TCHAR* Filename)
{
	return ::open(Filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// Opens a regular file for reading and gives its size; -1, with nothing left open, for anything
// else (a pipe, a device, a folder, a file that cannot be opened).
int OpenRegularFile(const TCHAR* Filename, int64& OutSize)
{
	const int Descriptor = OpenForReading(Filename);
	if (Descriptor < 0)
	{
		return -1;
	}
	++GFileOpenCount;
	struct stat Status;
	if (::fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode))
	{
		::close(Descriptor);
		return -1;
	}
	OutSize = Status.st_size;
	return Descriptor;
}

// Reads Size bytes from the start of the file; false on an error or when the file ends first
// (it was cut short while it was read).
bool ReadFully(int Descriptor, uint8* Data, int64 Size)
{
	int64 Done = 0;
	while (Done < Size)
	{
		const ssize_t Read = ::pread(Descriptor, Data + Done, static_cast<SIZE_T>(Size - Done), static_cast<off_t>(Done));
		if (Read < 0 && errno == EINTR)
		{
			continue;
		}
		if (Read <= 0)
		{
			return false;
		}
		Done += Read;
	}
	return true;
}
} // namespace

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	Result.Reset();
	int64 Size = 0;
	const int Descriptor = OpenRegularFile(Filename, Size);
	if (Descriptor < 0)
	{
		return false;
	}
	if (Size > INT32_MAX)
	{
		// Arrays are indexed by int32; a larger file cannot be held.
		::close(Descriptor);
		return false;
	}
	Result.SetNum(static_cast<int32>(Size));
	const bool bRead = ReadFully(Descriptor, Result.GetData(), Size);
	::close(Descriptor);
	if (!bRead)
	{
		Result.Empty();
	}
	return bRead;
}

FString FFileHelper::GetLoadProblem(const TCHAR* Filename)
{
	struct stat Status;
	if (::stat(Filename, &Status) != 0)
	{
		return errno == ENOENT ? FString("the file does not exist") : FString::Printf("it cannot be read (%s)", std::strerror(errno));
	}
	if (S_ISDIR(Status.st_mode))
	{
		return "it is a folder, not a file";
	}
	if (!S_ISREG(Status.st_mode))
	{
		return "it is not a regular file (a pipe, a device or a socket)";
	}
	if (Status.st_size > INT32_MAX)
	{
		return FString::Printf("it is %lld bytes, and a file is read whole only up to %d bytes (2 GiB)", static_cast<long long>(Status.st_size), INT32_MAX);
	}
	const int Descriptor = OpenForReading(Filename);
	if (Descriptor < 0)
	{
		return FString::Printf("it cannot be read (%s)", std::strerror(errno));
	}
	::close(Descriptor);
	return FString();
}

bool FFileHelper::LoadFileToBytes(FFileBytes& Result, const TCHAR* Filename)
{
	Result.Reset();
	int64 Size = 0;
	const int Descriptor = OpenRegularFile(Filename, Size);
	if (Descriptor < 0)
	{
		return false;
	}
	if (Size > 0)
	{
		// Memory of its own, asked for in large pages where the system has them: faulting in a
		// fresh page for every 4 KiB made reading a large file several times slower than the disk.
		void* Memory = ::mmap(nullptr, static_cast<SIZE_T>(Size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (Memory == MAP_FAILED)
		{
			::close(Descriptor);
			return false;
		}
		::madvise(Memory, static_cast<SIZE_T>(Size), MADV_HUGEPAGE);
		Result.Data = static_cast<uint8*>(Memory);
		Result.Size = Size;
		Result.bWritable = true;
	}
	const bool bRead = ReadFully(Descriptor, Result.Data, Result.Size);
	::close(Descriptor);
	if (!bRead)
	{
		Result.Reset();
	}
	return bRead;
}

void FFileBytes::Reset()
{
	if (Data)
	{
		::munmap(Data, static_cast<SIZE_T>(Size));
	}
	Data = nullptr;
	Size = 0;
	bWritable = false;
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename))
	{
		Result.Empty();
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	if (Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE)
	{
		Result = FString(Utf16ToUtf8(Buffer + 2, Size - 2, false));
	}
	else if (Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF)
	{
		Result = FString(Utf16ToUtf8(Buffer + 2, Size - 2, true));
	}
	else if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
	{
		Result = FString(reinterpret_cast<const char*>(Buffer + 3), Size - 3);
	}
	else
	{
		Result = FString(reinterpret_cast<const char*>(Buffer), Size);
	}
}

bool FFileHelper::SaveArrayToFile(const uint8* Data, int64 Size, const TCHAR* Filename)
{
	FAtomicFileWriter Writer(Filename);
	return Writer.IsOpen() && Writer.WriteAt(0, Data, Size) && Writer.Commit();
}

bool FFileHelper::MapFileReadOnly(FFileBytes& Result, const TCHAR* Filename)
{
	Result.Reset();
	int64 Size = 0;
	const int Descriptor = OpenRegularFile(Filename, Size);
	if (Descriptor < 0)
	{
		return false;
	}
	bool bOk = true;
	// An empty file has nothing to map; it is an empty view.
	if (Size > 0)
	{
		void* Mapping = ::mmap(nullptr, static_cast<SIZE_T>(Size), PROT_READ, MAP_PRIVATE, Descriptor, 0);
		bOk = Mapping != MAP_FAILED;
		if (bOk)
		{
			Result.Data = static_cast<uint8*>(Mapping);
			Result.Size = Size;
		}
	}
	::close(Descriptor);
	return bOk;
}

FAtomicFileWriter::FAtomicFileWriter(const TCHAR* Filename) : Target(Filename)
{
	namespace fs = std::filesystem;
	const fs::path TargetPath(Target);
	std::error_code Error;
	if (TargetPath.has_parent_path())
	{
		fs::create_directories(TargetPath.parent_path(), Error);
	}
	FFileHelper::RemoveAbandonedTemporaries(Filename);
	Temporary = FFileHelper::MakeTemporaryFilename(Filename).ToStdString();
	Descriptor = ::open(Temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

FAtomicFileWriter::~FAtomicFileWriter()
{
	Discard();
}

bool FAtomicFileWriter::WriteAt(int64 Offset, const void* Data, int64 Size)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	int64 Done = 0;
	while (IsOpen() && Done < Size)
	{
		const ssize_t Written = ::pwrite(Descriptor, Bytes + Done, static_cast<SIZE_T>(Size - Done), static_cast<off_t>(Offset + Done));
		if (Written < 0 && errno == EINTR)
		{
			continue;
		}
		if (Written <= 0)
		{
			return false;
		}
		Done += Written;
	}
	return IsOpen();
}

bool FAtomicFileWriter::ReadAt(int64 Offset, void* Data, int64 Size) const
{
	uint8* Bytes = static_cast<uint8*>(Data);
	int64 Done = 0;
	while (IsOpen() && Done < Size)
	{
		const ssize_t Read = ::pread(Descriptor, Bytes + Done, static_cast<SIZE_T>(Size - Done), static_cast<off_t>(Offset + Done));
		if (Read < 0 && errno == EINTR)
		{
			continue;
		}
		if (Read <= 0)
		{
			return false;
		}
		Done += Read;
	}
	return IsOpen();
}

bool FAtomicFileWriter::Commit()
{
	if (!IsOpen())
	{
		return false;
	}
	bool bOk = ::fsync(Descriptor) == 0;
	bOk = ::close(Descriptor) == 0 && bOk;
	Descriptor = -1;
	bOk = bOk && std::rename(Temporary.c_str(), Target.c_str()) == 0;
	if (bOk)
	{
		Temporary.clear();
	}
	Discard();
	return bOk;
}

void FAtomicFileWriter::Discard()
{
	if (IsOpen())
	{
		::close(Descriptor);
		Descriptor = -1;
	}
	if (!Temporary.empty())
	{
		std::error_code Ignored;
		std::filesystem::remove(Temporary, Ignored);
		Temporary.clear();
	}
}

bool FFileHelper::SaveStringToFile(FStringView Text, const TCHAR* Filename)
{
	return SaveArrayToFile(reinterpret_cast<const uint8*>(Text.data()), static_cast<int64>(Text.size()), Filename);
}

FString FFileHelper::MakeTemporaryFilename(const TCHAR* Filename)
{
	std::random_device Random;
	return FString(std::string(Filename) + std::string(TemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(Random()));
}

int32 FFileHelper::RemoveAbandonedTemporaries(const TCHAR* Filename)
{
	namespace fs = std::filesystem;
	const fs::path Target(Filename);
	const fs::path Folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
	const std::string TargetName = Target.filename().string();
	std::error_code Error;
	int32 Removed = 0;
	for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
	{
		Removed += RemoveIfAbandoned(It->path(), TargetName) ? 1 : 0;
	}
	return Removed;
}

int32 FFileHelper::RemoveAbandonedTemporariesUnder(const TCHAR* Directory)
{
	namespace fs = std::filesystem;
	std::error_code Error;
	int32 Removed = 0;
	for (fs::recursive_directory_iterator It(Directory, fs::directory_options::skip_permission_denied, Error), End; !Error && It != End; It.increment(Error))
	{
		Removed += It->is_regular_file(Error) && RemoveIfAbandoned(It->path(), {}) ? 1 : 0;
	}
	return Removed;
}

int64 FFileHelper::GetFileOpenCount()
{
	return GFileOpenCount.load();
}
