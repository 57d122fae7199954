#include "EditorHostRunner.h"

#include "TestSupport.h"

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

FEditorRun RunEditor(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory, const std::string& Input, const std::string& StandardOutput)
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
		const int Out = ::open(StandardOutput.empty() ? OutPath.c_str() : StandardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int Err = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		::dup2(In, 0);
		::dup2(Out, 1);
		::dup2(Err, 2);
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

	FEditorRun Run;
	int Status = 0;
	::waitpid(Child, &Status, 0);
	Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
	Run.Out = ReadWhole(OutPath);
	Run.Err = ReadWhole(ErrPath);
	return Run;
}

std::string SourcePath(const std::string& Relative)
{
	return (std::filesystem::path(CORVANE_SOURCE_DIR) / Relative).string();
}
