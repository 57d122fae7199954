#include "UObject/TopLevelAssetPath.h"

#include "UObject/Object.h"

FTopLevelAssetPath::FTopLevelAssetPath(FStringView Path)
{
	const SIZE_T Dot = Path.find('.');
	if (Path.empty() || Path.front() != '/' || Dot == FStringView::npos || Path.find_first_of(".:", Dot + 1) != FStringView::npos)
	{
		return;
	}
	PackageName = FName(Path.substr(0, Dot));
	AssetName = FName(Path.substr(Dot + 1));
}

FTopLevelAssetPath::FTopLevelAssetPath(const UObject* Object)
{
	if (Object && Object->GetOuter() && !Object->GetOuter()->GetOuter())
	{
		PackageName = Object->GetOuter()->GetFName();
		AssetName = Object->GetFName();
	}
}

FString FTopLevelAssetPath::ToString() const
{
	return IsValid() ? PackageName.ToString() + "." + AssetName.ToString() : FString();
}
