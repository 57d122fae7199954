#pragma once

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

FEditorRun RunEditor(const std::vector<std::string>& Arguments, const std::string& WorkingDirectory = ".", const std::string& Input = "");

// A path inside the source tree (samples, test data).
std::string SourcePath(const std::string& Relative);
