/*
 * Splits, joins and rewrites path strings mostly by scanning text, treating both '/' and '\\' as
 * separators, and asks the file manager only whether paths exist. The filename and extension
 * queries share FindExtensionDot, which only counts a '.' after the last separator. Making a path
 * full runs Combine, then NormalizeFilename, then CollapseRelativeDirectories; that order matters
 * because collapsing splits only on '/'. The project directory lives in one file-level string that
 * stays empty until SetProjectDir, and the getters fall back to the working directory.
 */
#include "Misc/Paths.h"

#include "HAL/FileManager.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Either empty or a full path ending in '/', as SetProjectDir stores it.
FString GProjectDir;

bool IsSeparator(char Char)
{
	return Char == '/' || Char == '\\';
}

bool IsAsciiLetter(char Char)
{
	return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z');
}

bool StartsWithDrive(FStringView Path)
{
	// A letter then ':', as in "C:" or "c:/Game"; what follows the colon is not checked.
	return Path.size() >= 2 && Path[1] == ':' && IsAsciiLetter(Path[0]);
}

// Index of the '.' that starts the extension, or INDEX_NONE when the last part has no '.'.
int32 FindExtensionDot(const FString& InPath)
{
	const SIZE_T Dot = InPath.View().find_last_of('.');
	const SIZE_T Separator = InPath.View().find_last_of("/\\");
	// A '.' before the last separator belongs to a directory, as in "a.b/c" where Dot is 1 and
	// Separator 3. A leading dot, as in ".ini", gives 0, so the whole name is the extension.
	if (Dot == FStringView::npos || (Separator != FStringView::npos && Separator > Dot))
	{
		return INDEX_NONE;
	}
	return static_cast<int32>(Dot);
}

FString WithTrailingSlash(FString Directory)
{
	// Only '/' counts here, so a directory ending in '\\' gets a '/' added after it.
	if (!Directory.EndsWith("/"))
	{
		Directory += '/';
	}
	return Directory;
}

FString CurrentDirectory()
{
	// The error_code overload does not throw; on failure it returns an empty path, so the result
	// is an empty string.
	std::error_code Error;
	return FString(std::filesystem::current_path(Error).generic_string());
}
} // namespace

// Joins the non-empty parts with one separator at each seam: later parts lose their leading
// separators, and '/' is added only when Result does not already end in one. {"Game/", "/Content",
// "", "A.uasset"} gives "Game/Content/A.uasset". The first part keeps its leading separators, so a
// rooted first part stays rooted.
FString FPaths::CombineInternal(std::initializer_list<FStringView> Parts)
{
	FString Result;
	for (FStringView Part : Parts)
	{
		if (Part.empty())
		{
			continue;
		}
		if (!Result.IsEmpty())
		{
			while (!Part.empty() && IsSeparator(Part.front()))
			{
				Part.remove_prefix(1);
			}
			if (!IsSeparator(Result[Result.Len() - 1]))
			{
				Result += '/';
			}
		}
		Result += Part;
	}
	return Result;
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	FStringView Path = InPath.View();
	// Trailing separators are trimmed first, so "Game/Content/" gives "Content" rather than an
	// empty name.
	while (!Path.empty() && IsSeparator(Path.back()))
	{
		Path.remove_suffix(1);
	}
	const SIZE_T Separator = Path.find_last_of("/\\");
	return FString(Separator == FStringView::npos ? Path : Path.substr(Separator + 1));
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	// With bRemovePath false the extension is cut from the whole path, so "Dir/File.txt" gives
	// "Dir/File".
	const FString Name = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 Dot = FindExtensionDot(Name);
	return Dot == INDEX_NONE ? Name : Name.Left(Dot);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	// Going through the clean filename lets "a/b.txt/" still give "txt".
	const FString Name = GetCleanFilename(InPath);
	const int32 Dot = FindExtensionDot(Name);
	return Dot == INDEX_NONE ? FString() : Name.Mid(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& InPath)
{
	const SIZE_T Separator = InPath.View().find_last_of("/\\");
	// The separator is dropped and trailing separators are not trimmed first, so "a/b/" gives
	// "a/b" and "a" gives an empty string.
	return Separator == FStringView::npos ? FString() : InPath.Left(static_cast<int32>(Separator));
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	// Only a path that already has an extension changes; "Readme" stays "Readme", where
	// SetExtension would give "Readme.txt".
	return FindExtensionDot(InPath) == INDEX_NONE ? InPath : SetExtension(InPath, InNewExtension);
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Dot = FindExtensionDot(InPath);
	FString Result = Dot == INDEX_NONE ? InPath : InPath.Left(Dot);
	// The dot is added unless the new extension brings its own; an empty extension strips the old
	// one, so "a.txt" with "" gives "a".
	if (!InNewExtension.IsEmpty() && !InNewExtension.StartsWith("."))
	{
		Result += '.';
	}
	Result += InNewExtension;
	return Result;
}

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

bool FPaths::IsRelative(const FString& InPath)
{
	const FStringView Path = InPath.View();
	// Rooted means a leading '/', two leading backslashes or a drive letter; a single leading
	// backslash counts as relative.
	const bool bRooted = (!Path.empty() && Path[0] == '/') || Path.starts_with("\\\\") || StartsWithDrive(Path);
	return !bRooted;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(CurrentDirectory(), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullPath = IsRelative(InPath) ? Combine(BasePath, InPath) : InPath;
	NormalizeFilename(FullPath);
	// If ".." climbs above the root, the collapse returns false and FullPath keeps its ".." parts.
	CollapseRelativeDirectories(FullPath);
	// As in the engine: nothing left means the root, the best guess on every platform.
	return FullPath.IsEmpty() ? FString("/") : FullPath;
}

FString FPaths::ConvertNativePathToFull(const FString& InPath)
{
	std::filesystem::path Path(InPath.ToStdString());
	if (Path.is_relative())
	{
		std::error_code Error;
		Path = std::filesystem::current_path(Error) / Path;
	}
	FString Full(Path.lexically_normal().string());
	const bool bRoot = Full.Equals("/");
	// lexically_normal leaves a trailing '/' when the path ends in "." or "..", so "/a/b/.."
	// becomes "/a/". That slash is dropped unless the input ended in '/' or the result is the
	// root.
	return Full.EndsWith("/") && !bRoot && !InPath.EndsWith("/") ? Full.LeftChop(1) : Full;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	// Works in place and changes only backslashes; repeated and trailing slashes stay.
	std::replace(InPath.GetStdString().begin(), InPath.GetStdString().end(), '\\', '/');
}

// The root prefix, an optional drive letter plus any leading '/'s, is kept as written. After it,
// empty and "." parts vanish and ".." pops the last kept part, so "C:/a/./b//../c/" gives
// "C:/a/c/". A ".." with nothing to pop returns false before InPath is written.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	const FStringView Path = InPath.View();
	SIZE_T RootLength = StartsWithDrive(Path) ? 2 : 0;
	while (RootLength < Path.size() && Path[RootLength] == '/')
	{
		++RootLength;
	}
	const bool bTrailingSlash = Path.size() > RootLength && Path.back() == '/';

	TArray<FStringView> Kept;
	SIZE_T Start = RootLength;
	// Using <= reads the part after the last '/' too; a trailing '/' yields an empty part at Start
	// == size, which is skipped.
	while (Start <= Path.size())
	{
		const SIZE_T End = std::min(Path.find('/', Start), Path.size());
		const FStringView Part = Path.substr(Start, End - Start);
		Start = End + 1;
		if (Part.empty() || Part == ".")
		{
			continue;
		}
		if (Part != "..")
		{
			Kept.Add(Part);
		}
		else if (Kept.IsEmpty())
		{
			return false;
		}
		else
		{
			Kept.Pop();
		}
	}

	std::string Result(Path.substr(0, RootLength));
	for (int32 Index = 0; Index < Kept.Num(); ++Index)
	{
		Result.append(Index > 0 ? "/" : "").append(Kept[Index]);
	}
	// A path that collapses to its root gets no extra slash, so "/a/../" gives "/".
	if (bTrailingSlash && !Kept.IsEmpty())
	{
		Result += '/';
	}
	// The views in Kept point into the old text, so InPath is replaced only after Result is built.
	InPath = FString(std::move(Result));
	return true;
}

bool FPaths::IsUnderDirectory(const FString& InPath, const FString& InDirectory)
{
	const FString Path = ConvertRelativePathToFull(InPath);
	FString Directory = ConvertRelativePathToFull(InDirectory);
	// Dropping the trailing '/' lets the boundary check work: "/a/bc" is not under "/a/b". The
	// root "/" becomes empty, and every full path matches it.
	if (Directory.EndsWith("/"))
	{
		Directory = Directory.LeftChop(1);
	}
	return Path.StartsWith(Directory, ESearchCase::CaseSensitive) && (Path.Len() == Directory.Len() || Path[Directory.Len()] == '/');
}

FString FPaths::ProjectDir()
{
	// Until SetProjectDir is called, the working directory is read on every call.
	return GProjectDir.IsEmpty() ? WithTrailingSlash(CurrentDirectory()) : GProjectDir;
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + "Content/";
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + "Config/";
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + "Saved/";
}

void FPaths::SetProjectDir(const FString& Directory)
{
	// An empty argument clears the setting. Otherwise the directory is stored full with a trailing
	// '/', so the Content, Config and Saved getters can append to it directly.
	GProjectDir = Directory.IsEmpty() ? FString() : WithTrailingSlash(ConvertRelativePathToFull(Directory));
}
