#include "TestSupport.h"

#include <fstream>
#include <random>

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
