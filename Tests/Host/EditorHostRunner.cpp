#include "EditorHostRunner.h"

#include "TestSupport.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string ReadWhole(const std::filesystem::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
}
} // namespace

namespace
{
// How the child runs: where its standard output goes (a file by name, or a descriptor it
// inherits), and whether it runs as the user nobody.
struct FRunOptions
{
	std::string OutputPath;
	int OutputDescriptor = -1;
	bool bAsNobody = false;
};

constexpr uid_t Nobody = 65534;

FEditorRun Run(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory, const std::string& Input, const FRunOptions& Options)
{
	const FTempDirectory ScratchDirectory;
	const std::filesystem::path& Scratch = ScratchDirectory.Path();
	const std::filesystem::path OutPath = Scratch / "out";
	const std::filesystem::path ErrPath = Scratch / "err";
	const std::filesystem::path InPath = Scratch / "in";
	std::ofstream(InPath, std::ios::binary) << Input;

	const pid_t Child = ::fork();
	if (Child == 0)
	{
		// Standard input is a file, never a terminal: questions get their scripted or default answer.
		const int In = ::open(InPath.c_str(), O_RDONLY);
		const int Out = Options.OutputDescriptor >= 0 ? Options.OutputDescriptor
													  : ::open(Options.OutputPath.empty() ? OutPath.c_str() : Options.OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int Err = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		::dup2(In, 0);
		::dup2(Out, 1);
		::dup2(Err, 2);
		// As a shell starts it, whatever this test process does with the signal.
		::signal(SIGPIPE, SIG_DFL);
		if (Options.bAsNobody && (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0))
		{
			::_exit(125);
		}
		if (::chdir(WorkingDirectory.c_str()) != 0)
		{
			::_exit(126);
		}
		std::vector<char*> Argv;
		std::string Binary = CORVANE_EDITOR_BINARY;
		Argv.push_back(Binary.data());
		std::vector<std::string> Copies = Arguments;
		for (std::string& Argument : Copies)
		{
			Argv.push_back(Argument.data());
		}
		Argv.push_back(nullptr);
		::execv(Binary.c_str(), Argv.data());
		::_exit(127);
	}

	FEditorRun Result;
	int Status = 0;
	::waitpid(Child, &Status, 0);
	Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
	Result.Out = ReadWhole(OutPath);
	Result.Err = ReadWhole(ErrPath);
	return Result;
}
} // namespace

FEditorRun RunEditor(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory, const std::string& Input, const std::string& StandardOutput)
{
	return Run(Arguments, WorkingDirectory, Input, FRunOptions{.OutputPath = StandardOutput});
}

FEditorRun RunEditorIntoClosedPipe(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory)
{
	int Pipe[2];
	if (::pipe(Pipe) != 0)
	{
		return FEditorRun{};
	}
	// Nobody will ever read: the first write finds the pipe broken.
	::close(Pipe[0]);
	FEditorRun Result = Run(Arguments, WorkingDirectory, "", FRunOptions{.OutputDescriptor = Pipe[1]});
	::close(Pipe[1]);
	return Result;
}

FEditorRun RunEditorWithoutWriteAccessTo(const std::vector<std::string>& Arguments, const std::filesystem::path& Project, const std::filesystem::path& Folder)
{
	namespace fs = std::filesystem;
	if (::geteuid() != 0)
	{
		fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::remove);
		FEditorRun Result = RunEditor(Arguments);
		fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::add);
		return Result;
	}
	// Root may change any folder: the run is nobody's, whose project it is but for Folder.
	const auto ChangeOwner = [](const fs::path& Path, uid_t Owner) { return ::lchown(Path.c_str(), Owner, Owner) == 0; };
	bool bOwned = ChangeOwner(Project, Nobody);
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Project))
	{
		bOwned = ChangeOwner(Entry.path(), Nobody) && bOwned;
	}
	bOwned = ChangeOwner(Folder, 0) && bOwned;
	FEditorRun Result = bOwned ? Run(Arguments, ".", "", FRunOptions{.bAsNobody = true}) : FEditorRun{};
	ChangeOwner(Project, 0);
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Project))
	{
		ChangeOwner(Entry.path(), 0);
	}
	return Result;
}

std::string SourcePath(const std::string& Relative)
{
	return (std::filesystem::path(CORVANE_SOURCE_DIR) / Relative).string();
}
