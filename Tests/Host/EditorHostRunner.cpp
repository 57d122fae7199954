#include "EditorHostRunner.h"

#include "TestSupport.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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
// Where the child's standard output goes: a file by name, or a descriptor it inherits.
struct FOutputTarget
{
	std::string Path;
	int Descriptor = -1;
};

FEditorRun Run(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory, const std::string& Input, const FOutputTarget& Target)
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
		const int Out = Target.Descriptor >= 0 ? Target.Descriptor : ::open(Target.Path.empty() ? OutPath.c_str() : Target.Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int Err = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		::dup2(In, 0);
		::dup2(Out, 1);
		::dup2(Err, 2);
		// As a shell starts it, whatever this test process does with the signal.
		::signal(SIGPIPE, SIG_DFL);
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
	return Run(Arguments, WorkingDirectory, Input, FOutputTarget{StandardOutput});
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
	FEditorRun Result = Run(Arguments, WorkingDirectory, "", FOutputTarget{"", Pipe[1]});
	::close(Pipe[1]);
	return Result;
}

std::string SourcePath(const std::string& Relative)
{
	return (std::filesystem::path(CORVANE_SOURCE_DIR) / Relative).string();
}
