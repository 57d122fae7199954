#include "Misc/FileHelper.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string ReadBytes(const std::filesystem::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& Directory)
{
	std::vector<std::string> Names;
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Directory))
	{
		Names.push_back(Entry.path().filename().string());
	}
	std::sort(Names.begin(), Names.end());
	return Names;
}

// Runs the save in a child process whose files may not grow past SizeLimit bytes, as on a full
// disk or under a quota: writes past it fail instead of stopping the process. The child's exit
// code tells whether the save reported success (0) or failure (1).
int32 SaveInChildWithFileSizeLimit(const std::vector<uint8>& Bytes, const FString& Filename, rlim_t SizeLimit)
{
	const pid_t Child = ::fork();
	if (Child == 0)
	{
		std::signal(SIGXFSZ, SIG_IGN);
		const rlimit Limit{SizeLimit, SizeLimit};
		if (::setrlimit(RLIMIT_FSIZE, &Limit) != 0)
		{
			::_exit(2);
		}
		::_exit(FFileHelper::SaveArrayToFile(Bytes.data(), static_cast<int64>(Bytes.size()), *Filename) ? 0 : 1);
	}
	int Status = 0;
	if (Child < 0 || ::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status))
	{
		return -1;
	}
	return WEXITSTATUS(Status);
}
} // namespace

TEST(FileHelperTests, AFailedOverwriteLeavesTheOldFileAsItWasAndNoTemporary)
{
	FTempDirectory Temp;
	const std::string OldBytes = "the old contents, which must survive a failed save\n";
	const FString Target = Temp.WriteFile("Data/Asset.asset", OldBytes);
	const std::vector<uint8> NewBytes(256 * 1024, 0x5A);

	ASSERT_EQ(SaveInChildWithFileSizeLimit(NewBytes, Target, 64 * 1024), 1) << "the save reports the failed write";
	EXPECT_EQ(ReadBytes(*Target), OldBytes);
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), std::vector<std::string>{"Asset.asset"}) << "no temporary file is left behind";

	// A new file that cannot be written leaves nothing at all.
	ASSERT_EQ(SaveInChildWithFileSizeLimit(NewBytes, Temp / "Data/New.asset", 64 * 1024), 1);
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), std::vector<std::string>{"Asset.asset"});
}

TEST(FileHelperTests, ASuccessfulOverwriteLeavesOnlyTheNewTarget)
{
	FTempDirectory Temp;
	const FString Target = Temp.WriteFile("Data/Asset.asset", std::string(100 * 1024, 'o'));
	const std::vector<uint8> NewBytes = {'n', 'e', 'w', 0, 0xFF};

	ASSERT_TRUE(FFileHelper::SaveArrayToFile(NewBytes.data(), static_cast<int64>(NewBytes.size()), *Target));
	EXPECT_EQ(ReadBytes(*Target), std::string(NewBytes.begin(), NewBytes.end())) << "shorter new contents leave no tail of the old";
	ASSERT_TRUE(FFileHelper::SaveStringToFile("text", *(Temp / "Data/Deeper/Text.ini")));
	EXPECT_EQ(ReadBytes(Temp.Path() / "Data/Deeper/Text.ini"), "text");
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), (std::vector<std::string>{"Asset.asset", "Deeper"}));
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data/Deeper"), std::vector<std::string>{"Text.ini"});
}
