#include "HAL/FileManager.h"

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

bool MatchesWildcard(FStringView Name, FStringView Wildcard)
{
	// Greedy matching that returns to the last '*' on a mismatch, letting it take one more character.
	SIZE_T NameIndex = 0;
	SIZE_T WildcardIndex = 0;
	SIZE_T StarIndex = FStringView::npos;
	SIZE_T StarNameIndex = 0;
	while (NameIndex < Name.size())
	{
		if (WildcardIndex < Wildcard.size() && Wildcard[WildcardIndex] == '*')
		{
			StarIndex = WildcardIndex++;
			StarNameIndex = NameIndex;
		}
		else if (WildcardIndex < Wildcard.size()
			&& (Wildcard[WildcardIndex] == '?' || FCharUtils::ToLower(Wildcard[WildcardIndex]) == FCharUtils::ToLower(Name[NameIndex])))
		{
			++WildcardIndex;
			++NameIndex;
		}
		else if (StarIndex != FStringView::npos)
		{
			WildcardIndex = StarIndex + 1;
			NameIndex = ++StarNameIndex;
		}
		else
		{
			return false;
		}
	}
	while (WildcardIndex < Wildcard.size() && Wildcard[WildcardIndex] == '*')
	{
		++WildcardIndex;
	}
	return WildcardIndex == Wildcard.size();
}

class FFileManagerGeneric final : public IFileManager
{
public:
	bool FileExists(const TCHAR* Filename) override
	{
		std::error_code Error;
		return fs::is_regular_file(Filename, Error);
	}

	bool DirectoryExists(const TCHAR* Directory) override
	{
		std::error_code Error;
		return fs::is_directory(Directory, Error);
	}

	bool MakeDirectory(const TCHAR* Path, bool bTree) override
	{
		std::error_code Error;
		if (bTree)
		{
			fs::create_directories(Path, Error);
		}
		else
		{
			fs::create_directory(Path, Error);
		}
		return DirectoryExists(Path);
	}

	bool Delete(const TCHAR* Filename, bool bRequireExists) override
	{
		std::error_code Error;
		const fs::file_status Status = fs::symlink_status(Filename, Error);
		if (!fs::exists(Status))
		{
			return !bRequireExists;
		}
		return !fs::is_directory(Status) && fs::remove(Filename, Error);
	}

	bool DeleteDirectory(const TCHAR* Path, bool bRequireExists, bool bTree) override
	{
		std::error_code Error;
		const fs::file_status Status = fs::symlink_status(Path, Error);
		if (!fs::exists(Status))
		{
			return !bRequireExists;
		}
		if (!fs::is_directory(Status))
		{
			return false;
		}
		if (bTree)
		{
			fs::remove_all(Path, Error);
		}
		else
		{
			fs::remove(Path, Error);
		}
		return !Error;
	}

	bool Move(const TCHAR* To, const TCHAR* From, bool bReplace) override
	{
		std::error_code Error;
		if (!fs::exists(fs::symlink_status(From, Error)) || (!bReplace && fs::exists(fs::symlink_status(To, Error))))
		{
			return false;
		}
		const fs::path Destination(To);
		if (Destination.has_parent_path())
		{
			fs::create_directories(Destination.parent_path(), Error);
		}
		fs::rename(From, Destination, Error);
		return !Error;
	}

	int64 FileSize(const TCHAR* Filename) override
	{
		std::error_code Error;
		if (!fs::is_regular_file(Filename, Error))
		{
			return -1;
		}
		const std::uintmax_t Size = fs::file_size(Filename, Error);
		return Error ? -1 : static_cast<int64>(Size);
	}

	void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool bFiles,
		bool bDirectories, bool bClearFileNames) override
	{
		if (bClearFileNames)
		{
			FileNames.Reset();
		}
		const FStringView Wildcard = FStringView(Filename) == "*.*" ? FStringView("*") : FStringView(Filename);
		TArray<FString> Found;
		std::error_code Error;
		fs::recursive_directory_iterator It(StartDirectory, fs::directory_options::skip_permission_denied, Error);
		for (; !Error && It != fs::recursive_directory_iterator(); It.increment(Error))
		{
			std::error_code TypeError;
			const bool bIsDirectory = It->is_directory(TypeError);
			if ((bIsDirectory ? bDirectories : bFiles) && MatchesWildcard(It->path().filename().native(), Wildcard))
			{
				Found.Add(FString(It->path().generic_string()));
			}
		}
		Found.Sort([](const FString& A, const FString& B) { return A.Compare(B) < 0; });
		FileNames.Append(Found);
	}
};
} // namespace

IFileManager& IFileManager::Get()
{
	static FFileManagerGeneric FileManager;
	return FileManager;
}
