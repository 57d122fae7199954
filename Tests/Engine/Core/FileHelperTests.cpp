/*
 * Tests that a save never leaves a half-written target: the data goes into a temporary named after
 * the target, the writer's process id and a counter, as in Asset.asset.tmp-<pid>-<n>, and the
 * target changes only after a complete write. Failures are forced in a forked child limited in
 * file size. Temporaries left by a killed writer are removed by the next save of the same target
 * or by a sweep over a folder tree.
 */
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
	// A missing file gives an empty string, because the failed stream makes both iterators equal
	// at once.
	std::ifstream Stream(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& Directory)
{
	std::vector<std::string> Names;
	// Only direct entries, files and folders alike, sorted so comparisons do not depend on
	// directory order.
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Directory))
	{
		Names.push_back(Entry.path().filename().string());
	}
	std::sort(Names.begin(), Names.end());
	return Names;
}

enum class EOverLimit
{
	WriteFails,
	WriterIsKilled,
};

struct FChildSave
{
	pid_t Writer = -1;
	int Status = 0;
};

// Runs the save in a child process whose files may not grow past SizeLimit bytes, as on a full
// disk or under a quota. Past the limit a write either fails or, as the system does by default,
// the writer is killed half-way through.
FChildSave SaveInChildWithFileSizeLimit(const std::vector<uint8>& Bytes, const FString& Filename, rlim_t SizeLimit, EOverLimit OverLimit)
{
	FChildSave Result;
	Result.Writer = ::fork();
	if (Result.Writer == 0)
	{
		// Ignoring SIGXFSZ turns a write past the limit into a failing write call; the default
		// action kills the process with that signal instead.
		std::signal(SIGXFSZ, OverLimit == EOverLimit::WriteFails ? SIG_IGN : SIG_DFL);
		// Soft and hard limits are both set, so the child cannot raise its own limit again.
		const rlimit Limit{SizeLimit, SizeLimit};
		// Exit codes keep the outcomes apart: 2 means the limit could not be set, 1 that the save
		// returned false, 0 that it succeeded; _exit skips exit handlers and buffered output
		// inherited from the parent.
		if (::setrlimit(RLIMIT_FSIZE, &Limit) != 0)
		{
			::_exit(2);
		}
		::_exit(FFileHelper::SaveArrayToFile(Bytes.data(), static_cast<int64>(Bytes.size()), *Filename) ? 0 : 1);
	}
	// A failed fork or wait is recorded as a test failure, and Status then stays 0.
	if (Result.Writer < 0 || ::waitpid(Result.Writer, &Result.Status, 0) != Result.Writer)
	{
		ADD_FAILURE() << "the child process did not run";
	}
	return Result;
}

bool ReportedFailure(const FChildSave& Save)
{
	// Only exit code 1 counts, so a kill, a crash or a failed limit setup never passes as a
	// reported failure.
	return WIFEXITED(Save.Status) && WEXITSTATUS(Save.Status) == 1;
}
} // namespace

TEST(FileHelperTests, AFailedOverwriteLeavesTheOldFileAsItWasAndNoTemporary)
{
	FTempDirectory Temp;
	const std::string OldBytes = "the old contents, which must survive a failed save\n";
	const FString Target = Temp.WriteFile("Data/Asset.asset", OldBytes);
	// 256 KiB against a 64 KiB limit makes the write fail well before the end.
	const std::vector<uint8> NewBytes(256 * 1024, 0x5A);

	ASSERT_TRUE(ReportedFailure(SaveInChildWithFileSizeLimit(NewBytes, Target, 64 * 1024, EOverLimit::WriteFails))) << "the save reports the failed write";
	// The target still holds the old bytes exactly, so the failed save never touched it.
	EXPECT_EQ(ReadBytes(*Target), OldBytes);
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), std::vector<std::string>{"Asset.asset"}) << "no temporary file is left behind";

	// A new file that cannot be written leaves nothing at all.
	ASSERT_TRUE(ReportedFailure(SaveInChildWithFileSizeLimit(NewBytes, Temp / "Data/New.asset", 64 * 1024, EOverLimit::WriteFails)));
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), std::vector<std::string>{"Asset.asset"});
}

TEST(FileHelperTests, ASuccessfulOverwriteLeavesOnlyTheNewTarget)
{
	FTempDirectory Temp;
	const FString Target = Temp.WriteFile("Data/Asset.asset", std::string(100 * 1024, 'o'));
	const std::vector<uint8> NewBytes = {'n', 'e', 'w', 0, 0xFF};

	ASSERT_TRUE(FFileHelper::SaveArrayToFile(NewBytes.data(), static_cast<int64>(NewBytes.size()), *Target));
	EXPECT_EQ(ReadBytes(*Target), std::string(NewBytes.begin(), NewBytes.end())) << "shorter new contents leave no tail of the old";
	// Saving into a folder that does not exist yet creates it, two levels deep here.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("text", *(Temp / "Data/Deeper/Text.ini")));
	EXPECT_EQ(ReadBytes(Temp.Path() / "Data/Deeper/Text.ini"), "text");
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), (std::vector<std::string>{"Asset.asset", "Deeper"}));
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data/Deeper"), std::vector<std::string>{"Text.ini"});
}

TEST(FileHelperTests, TemporariesOfKilledSavesAreRemovedByTheNextSaveOrAFolderSweep)
{
	FTempDirectory Temp;
	const std::string OldBytes = "old";
	const FString Target = Temp.WriteFile("Data/Asset.asset", OldBytes);
	const std::vector<uint8> NewBytes(256 * 1024, 0x5A);

	const FChildSave Killed = SaveInChildWithFileSizeLimit(NewBytes, Target, 64 * 1024, EOverLimit::WriterIsKilled);
	// Only death by SIGXFSZ shows the write was cut off instead of reported.
	ASSERT_TRUE(WIFSIGNALED(Killed.Status) && WTERMSIG(Killed.Status) == SIGXFSZ) << "the writer died half-way";
	EXPECT_EQ(ReadBytes(*Target), OldBytes);
	std::vector<std::string> Names = FileNamesIn(Temp.Path() / "Data");
	ASSERT_EQ(Names.size(), 2u);
	// The target sorts first because its name is a prefix of the temporary's, so the second name
	// is the leftover.
	const std::string Leftover = Names[1];
	// rfind at position 0 is a prefix test; the prefix must carry the killed child's process id.
	EXPECT_EQ(Leftover.rfind("Asset.asset.tmp-" + std::to_string(Killed.Writer) + "-", 0), 0u) << Leftover;
	EXPECT_EQ(std::filesystem::file_size(Temp.Path() / "Data" / Leftover), 64u * 1024) << "as far as the writer got";

	// Files that are not temporaries of a gone writer of this asset stay: one of a running
	// process (process 1 always runs), one of another asset, and names that only look alike.
	const std::string Running = "Asset.asset.tmp-1-7";
	const std::string OtherAsset = "Other.asset.tmp-" + std::to_string(Killed.Writer) + "-3";
	const std::vector<std::string> LookAlikes = {"Asset.asset.tmp-notes", "Asset.asset.tmp--4", "Asset.asset.tmp-12x-4", "Asset.asset.tmp-5-"};
	for (const std::string& Name : std::vector<std::string>{Running, OtherAsset, LookAlikes[0], LookAlikes[1], LookAlikes[2], LookAlikes[3]})
	{
		Temp.WriteFile(("Data/" + Name).c_str(), "x");
	}
	const std::string DeepLeftover = "Deep.asset.tmp-" + std::to_string(Killed.Writer) + "-9";
	Temp.WriteFile(("Data/Sub/" + DeepLeftover).c_str(), "x");

	// This save removes the killed writer's temporary of Asset.asset and nothing else: the target,
	// Sub and the six added files make the eight names checked below.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("new", *Target));
	EXPECT_EQ(ReadBytes(*Target), "new");
	Names = FileNamesIn(Temp.Path() / "Data");
	EXPECT_EQ(std::count(Names.begin(), Names.end(), Leftover), 0) << "the killed save's temporary is gone";
	EXPECT_EQ(Names.size(), 8u) << "the target, the sub-folder and the six other files";

	// At start-up the whole folder is swept: gone writers' temporaries of any asset, at any depth.
	EXPECT_EQ(FFileHelper::RemoveAbandonedTemporariesUnder(*(Temp / "Data")), 2);
	// The sweep removed two: the other asset's temporary and the one in Sub, both named with the
	// gone writer's id; the running process's file and the look-alikes stay.
	std::vector<std::string> Expected = {"Asset.asset", Running, "Sub"};
	Expected.insert(Expected.end(), LookAlikes.begin(), LookAlikes.end());
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(FileNamesIn(Temp.Path() / "Data"), Expected);
	EXPECT_TRUE(FileNamesIn(Temp.Path() / "Data/Sub").empty());
}
