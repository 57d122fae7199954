#include "TestSupport.h"

#include <fstream>
#include <grp.h>
#include <random>
#include <unistd.h>

FEnsureCapture::FEnsureCapture()
{
	Handle = FDebug::AddEnsureListener([this](const char* Expression, const char* Message) {
		Messages.push_back(Message && *Message ? Message : Expression);
	});
}

FEnsureCapture::~FEnsureCapture()
{
	FDebug::RemoveEnsureListener(Handle);
}

FLogCapture::FLogCapture()
{
	FLog::SetConsoleOutputEnabled(false);
	FLog::AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
	FLog::RemoveOutputDevice(this);
	FLog::SetConsoleOutputEnabled(true);
}

void FLogCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category)
{
	Lines.push_back({Category, Verbosity, Message});
}

bool FLogCapture::Contains(const std::string& Text) const
{
	for (const FLine& Line : Lines)
	{
		if (Line.Message.find(Text) != std::string::npos)
		{
			return true;
		}
	}
	return false;
}

int32 FLogCapture::CountAtOrAbove(ELogVerbosity::Type Verbosity) const
{
	int32 Count = 0;
	for (const FLine& Line : Lines)
	{
		Count += Line.Verbosity <= Verbosity ? 1 : 0;
	}
	return Count;
}

FTempDirectory::FTempDirectory()
{
	std::random_device Random;
	Root = std::filesystem::temp_directory_path() / ("corvane-test-" + std::to_string(Random()) + std::to_string(Random()));
	std::filesystem::create_directories(Root);
}

FTempDirectory::~FTempDirectory()
{
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}

FString FTempDirectory::WriteFile(const char* Relative, const std::string& Bytes) const
{
	const std::filesystem::path FilePath = Root / Relative;
	std::filesystem::create_directories(FilePath.parent_path());
	std::ofstream Stream(FilePath, std::ios::binary);
	Stream.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
	return FString(FilePath.string());
}

FString TestDataPath(const char* Relative)
{
	return FString((std::filesystem::path(CORVANE_TEST_DATA_DIR) / Relative).string());
}

bool LoseWriteAccessTo(const std::filesystem::path& Folder)
{
	if (::geteuid() == 0)
	{
		constexpr uid_t Nobody = 65534;
		return ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, Nobody) == 0 && ::setresuid(Nobody, Nobody, Nobody) == 0;
	}
	std::error_code Error;
	std::filesystem::permissions(Folder, std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
		std::filesystem::perm_options::remove, Error);
	return !Error;
}
