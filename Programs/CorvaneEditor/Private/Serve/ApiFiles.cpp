#include "Serve/ApiRunners.h"

#include "Containers/UnrealString.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

// Runs on a request thread: only the standard library's file system, no object of the editor.

namespace
{
struct FFolderEntry
{
	std::string Name;
	bool bIsDirectory;
};

// The folder a page asked for, made plain ("/a/b/../c/" is "/a/c"); unset when the text names no
// absolute path.
std::optional<std::filesystem::path> NormalFolderPath(const std::string& Text)
{
	std::filesystem::path Path = std::filesystem::path(Text).lexically_normal();
	if (!Path.is_absolute())
	{
		return std::nullopt;
	}
	return Path.has_filename() || Path == Path.root_path() ? Path : Path.parent_path();
}

// The entries of a folder a person would see in a file dialog: hidden (dot) files left out,
// folders first, each group by name.
bool ReadFolder(const std::filesystem::path& Folder, std::vector<FFolderEntry>& OutEntries, std::error_code& OutError)
{
	for (std::filesystem::directory_iterator It(Folder, OutError), End; !OutError && It != End; It.increment(OutError))
	{
		const std::string Name = It->path().filename().string();
		if (Name.empty() || Name[0] == '.')
		{
			continue;
		}
		std::error_code KindError;
		OutEntries.push_back({Name, It->is_directory(KindError)});
	}
	std::sort(OutEntries.begin(), OutEntries.end(), [](const FFolderEntry& A, const FFolderEntry& B) {
		return A.bIsDirectory != B.bIsDirectory ? A.bIsDirectory : A.Name < B.Name;
	});
	return !OutError;
}
} // namespace

FApiReply ListFiles(const nlohmann::json& Arguments)
{
	const std::string Text = Arguments.at("dir").get<std::string>();
	// The system reads a path only up to a NUL: it would list another folder than the one named.
	if (Text.find('\0') != std::string::npos)
	{
		return FApiReply::Error(400, "a folder path cannot hold a NUL character");
	}
	const std::optional<std::filesystem::path> Folder = NormalFolderPath(Text);
	if (!Folder)
	{
		return FApiReply::Error(400, FString::Printf("'%s' is not an absolute path", Text.c_str()).ToStdString());
	}
	std::error_code Error;
	const std::filesystem::file_status Status = std::filesystem::status(*Folder, Error);
	if (Error && Error != std::errc::no_such_file_or_directory && Error != std::errc::not_a_directory)
	{
		return FApiReply::Error(400, FString::Printf("the folder '%s' cannot be read: %s", Folder->c_str(), Error.message().c_str()).ToStdString());
	}
	if (!std::filesystem::exists(Status))
	{
		return FApiReply::Error(400, FString::Printf("the folder '%s' does not exist", Folder->c_str()).ToStdString());
	}
	if (!std::filesystem::is_directory(Status))
	{
		return FApiReply::Error(400, FString::Printf("'%s' is not a folder", Folder->c_str()).ToStdString());
	}
	std::vector<FFolderEntry> Entries;
	if (!ReadFolder(*Folder, Entries, Error))
	{
		return FApiReply::Error(400, FString::Printf("the folder '%s' cannot be read: %s", Folder->c_str(), Error.message().c_str()).ToStdString());
	}
	nlohmann::json Reply = {{"dir", Folder->string()}, {"parent", nullptr}, {"entries", nlohmann::json::array()}};
	if (*Folder != Folder->root_path())
	{
		Reply["parent"] = Folder->parent_path().string();
	}
	for (const FFolderEntry& Entry : Entries)
	{
		Reply["entries"].push_back({{"name", Entry.Name}, {"isDirectory", Entry.bIsDirectory}});
	}
	return FApiReply::Json(Reply);
}
