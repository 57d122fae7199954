#include "Misc/PackageName.h"

namespace
{
struct FMountPoint
{
	FString RootPath; // "/Game/"
	FString ContentPath; // "/full/path/Content/"
};

TArray<FMountPoint>& MountPoints()
{
	static TArray<FMountPoint> Mounts;
	return Mounts;
}

void SetReason(FText* OutReason, const FString& Reason)
{
	if (OutReason)
	{
		*OutReason = FText::FromString(Reason);
	}
}

FString DescribeChar(char Char)
{
	switch (Char)
	{
	case '\n': return "a line break";
	case '\r': return "a carriage return";
	case '\t': return "a tab";
	case ' ': return "a space";
	default: return FString::Printf("'%c'", Char);
	}
}

// The mount whose root starts the name ("/Game" itself counts as its root), or null.
const FMountPoint* FindMount(FStringView Name)
{
	for (const FMountPoint& Mount : MountPoints())
	{
		const FStringView Root = Mount.RootPath.View();
		const FStringView RootWithoutSlash = Root.substr(0, Root.size() - 1);
		if (FCharUtils::EqualsIgnoreCase(Name, RootWithoutSlash)
			|| (Name.size() >= Root.size() && FCharUtils::EqualsIgnoreCase(Name.substr(0, Root.size()), Root)))
		{
			return &Mount;
		}
	}
	return nullptr;
}

// Checks the parts after the root: each a non-empty name without a character that packages or
// objects may not hold. The last part of a package name is the asset's object name as well.
bool ValidateParts(FStringView Name, FStringView Parts, bool bLastIsAssetName, FText* OutReason)
{
	const FString Quoted = FString::Printf("'%.*s'", static_cast<int>(Name.size()), Name.data());
	if (Parts.find("..") != FStringView::npos)
	{
		SetReason(OutReason, Quoted + " may not contain '..': it would leave the content folder.");
		return false;
	}
	if (Parts.empty() || Parts.front() == '/' || Parts.back() == '/' || Parts.find("//") != FStringView::npos)
	{
		SetReason(OutReason, Quoted + " has an empty folder or asset name.");
		return false;
	}
	for (const char Char : Parts)
	{
		if (FStringView(INVALID_LONGPACKAGE_CHARACTERS).find(Char) != FStringView::npos)
		{
			SetReason(OutReason, Quoted + " may not contain " + DescribeChar(Char) + ".");
			return false;
		}
	}
	if (bLastIsAssetName)
	{
		const SIZE_T Slash = Parts.rfind('/');
		const FName AssetName(Slash == FStringView::npos ? Parts : Parts.substr(Slash + 1));
		FText NameReason;
		if (!AssetName.IsValidXName(INVALID_OBJECTNAME_CHARACTERS, &NameReason))
		{
			SetReason(OutReason, Quoted + ": " + NameReason.ToString());
			return false;
		}
	}
	return true;
}

FString DescribeRoots()
{
	TArray<FString> Roots;
	for (const FMountPoint& Mount : MountPoints())
	{
		Roots.Add(Mount.RootPath);
	}
	return Roots.IsEmpty() ? FString("none is mounted") : FString::Join(Roots, ", ");
}

// Validates Name as a package name (bPackage) or a folder path, returning its mount.
const FMountPoint* ValidateMounted(FStringView Name, bool bPackage, FText* OutReason)
{
	if (Name.empty())
	{
		SetReason(OutReason, bPackage ? "The package name is empty." : "The path is empty.");
		return nullptr;
	}
	const FMountPoint* Mount = FindMount(Name);
	if (!Mount)
	{
		SetReason(OutReason, FString::Printf("'%.*s' does not start with a mounted content root (%s).", static_cast<int>(Name.size()), Name.data(), *DescribeRoots()));
		return nullptr;
	}
	const SIZE_T RootLength = Mount->RootPath.Len();
	if (Name.size() < RootLength)
	{
		if (bPackage)
		{
			SetReason(OutReason, FString::Printf("'%.*s' names a content root, not an asset.", static_cast<int>(Name.size()), Name.data()));
			return nullptr;
		}
		return Mount;
	}
	return ValidateParts(Name, Name.substr(RootLength), bPackage, OutReason) ? Mount : nullptr;
}
} // namespace

const FString& FPackageName::GetAssetPackageExtension()
{
	static const FString Extension(".asset");
	return Extension;
}

namespace
{
FString FullDirectory(const FString& Directory)
{
	FString Full = FPaths::ConvertRelativePathToFull(Directory);
	if (!Full.EndsWith("/"))
	{
		Full += '/';
	}
	return Full;
}
} // namespace

void FPackageName::RegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	check(RootPath.StartsWith("/") && RootPath.EndsWith("/") && RootPath.Len() > 2);
	MountPoints().RemoveAll([&](const FMountPoint& Mount) { return Mount.RootPath == RootPath; });
	MountPoints().Add(FMountPoint{RootPath, FullDirectory(ContentPath)});
}

void FPackageName::UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath)
{
	const FString Content = FullDirectory(ContentPath);
	MountPoints().RemoveAll([&](const FMountPoint& Mount) { return Mount.RootPath == RootPath && Mount.ContentPath.Equals(Content); });
}

TArray<TPair<FString, FString>> FPackageName::GetMountPoints()
{
	TArray<TPair<FString, FString>> Result;
	for (const FMountPoint& Mount : MountPoints())
	{
		Result.Add(TPair<FString, FString>{Mount.RootPath, Mount.ContentPath});
	}
	return Result;
}

bool FPackageName::IsValidLongPackageName(FStringView LongPackageName, FText* OutReason)
{
	return ValidateMounted(LongPackageName, true, OutReason) != nullptr;
}

bool FPackageName::IsValidPath(FStringView Path, FText* OutReason)
{
	return ValidateMounted(Path, false, OutReason) != nullptr;
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename, const FString& Extension)
{
	const FMountPoint* Mount = ValidateMounted(LongPackageName, true, nullptr);
	if (!Mount)
	{
		return false;
	}
	OutFilename = Mount->ContentPath + LongPackageName.Mid(Mount->RootPath.Len()) + Extension;
	return true;
}

bool FPackageName::TryConvertLongPackagePathToDirectory(const FString& Path, FString& OutDirectory)
{
	const FMountPoint* Mount = ValidateMounted(Path, false, nullptr);
	if (!Mount)
	{
		return false;
	}
	const FString Rest = Path.Mid(Mount->RootPath.Len());
	OutDirectory = Rest.IsEmpty() ? Mount->ContentPath : Mount->ContentPath + Rest + "/";
	return true;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName, FString* OutFailureReason)
{
	const FString FullPath = FPaths::ConvertRelativePathToFull(Filename);
	for (const FMountPoint& Mount : MountPoints())
	{
		if (!FullPath.StartsWith(Mount.ContentPath, ESearchCase::CaseSensitive))
		{
			continue;
		}
		const FString Relative = FullPath.Mid(Mount.ContentPath.Len());
		const FString Folder = FPaths::GetPath(Relative);
		const FString PackageName = Mount.RootPath + (Folder.IsEmpty() ? FString() : Folder + "/") + FPaths::GetBaseFilename(Relative);
		FText Reason;
		if (!IsValidLongPackageName(PackageName, &Reason))
		{
			if (OutFailureReason)
			{
				*OutFailureReason = Reason.ToString();
			}
			return false;
		}
		OutPackageName = PackageName;
		return true;
	}
	if (OutFailureReason)
	{
		*OutFailureReason = FString::Printf("'%s' is not inside a mounted content folder.", *FullPath);
	}
	return false;
}

FString FPackageName::GetLongPackagePath(const FString& LongPackageName)
{
	int32 Slash = INDEX_NONE;
	return LongPackageName.FindLastChar('/', Slash) ? LongPackageName.Left(Slash) : FString();
}

FString FPackageName::GetLongPackageAssetName(const FString& LongPackageName)
{
	int32 Slash = INDEX_NONE;
	return LongPackageName.FindLastChar('/', Slash) ? LongPackageName.Mid(Slash + 1) : LongPackageName;
}

FString FPackageName::ObjectPathToPackageName(const FString& ObjectPath)
{
	int32 Dot = INDEX_NONE;
	return ObjectPath.FindChar('.', Dot) ? ObjectPath.Left(Dot) : ObjectPath;
}
