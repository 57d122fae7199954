#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs corvane-editor with the given arguments in a working directory and collects what it
// printed and how it ended.
struct FEditorRun
{
	int ExitCode = -1;
	std::string Out;
	std::string Err;
};

// StandardOutput, when given, is the file standard output goes to (Out stays empty).
FEditorRun RunEditor(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory = ".", const std::string& Input = "",
	const std::string& StandardOutput = "");

// As RunEditor, with standard output a pipe whose reading end is already closed, as when the
// command's output goes to `head -1`.
FEditorRun RunEditorIntoClosedPipe(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory = ".");

// As RunEditor, from the current directory, with no right to change Folder, a folder of the
// project directory Project: as a user whose folder is read-only. Root, whom permissions do not
// stop, runs the editor as the user nobody, who owns the project for the run but for Folder.
FEditorRun RunEditorWithoutWriteAccessTo(const std::vector<std::string>& Arguments, const std::filesystem::path& Project, const std::filesystem::path& Folder);

// A path inside the source tree (samples, test data).
std::string SourcePath(const std::string& Relative);
