// Loads arbitrary bytes as an asset file, through the loader the editor uses. The checksums are
// recomputed first whenever the summary allows it, so that mutations reach the tables and the
// object data instead of stopping at the checksum check.
//
// With CORVANE_ASSET_FUZZ_SEEDS=<folder> set, the first run writes valid files of the classes below
// into that folder, as a starting corpus.

#include "FuzzTargetSetup.h"
#include "AssetTestTypes.h"
#include "UObject/PackageFile.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// Inputs load as this package, so seeds are saved under it too: their references to their own
// objects then resolve when they load.
const char* const InputPackageName = "/Game/Fuzz/Input";

void WriteSeed(const std::string& Folder, const char* Name, UPackage* Package)
{
	TArray<uint8> Bytes;
	FPackageFile::SaveToMemory(Package, Bytes);
	std::ofstream(Folder + "/" + Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	Package->MarkAsGarbage();
	CollectGarbage();
}

void WriteSeeds(const std::string& Folder)
{
	UPackage* AssetPackage = CreatePackage(InputPackageName);
	UAssetTestAsset* Asset = NewObject<UAssetTestAsset>(AssetPackage, "Asset", RF_Public | RF_Standalone);
	UAssetTestAsset* Inner = NewObject<UAssetTestAsset>(Asset, "Inner", RF_Public);
	Asset->bFlag = true;
	Asset->Int32 = 17;
	Asset->Double = 0.25;
	Asset->String = "text";
	Asset->Name = "Name_1";
	Asset->Text = FText::FromString("shown");
	Asset->Kind = EAssetTestKind::Two;
	Asset->Transform = FTransform(FRotator(0, 90, 0), FVector(1, 2, 3), FVector(1, 1, 1));
	Asset->Guid = FGuid(1, 2, 3, 4);
	Asset->DateTime = FDateTime(2024, 1, 2);
	Asset->SoftPath = FSoftObjectPath(Inner);
	Asset->Inner = FAssetTestInner{2, {"a", "b"}};
	Asset->Bytes = {1, 2, 3, 4, 5, 6, 7, 8};
	Asset->Inners = {FAssetTestInner{1, {"x"}}};
	Asset->Tags = {"red", "green"};
	Asset->Weights.Add("one", 1.0f);
	Asset->InnerObject = Inner;
	Asset->References = {Asset, Inner, nullptr};
	Asset->SoftProfile = TSoftObjectPtr<UTextureLightProfile>(FSoftObjectPath("/Game/Fuzz/Input.Profile"));
	Asset->Class = UAssetTestAsset::StaticClass();
	WriteSeed(Folder, "asset.asset", AssetPackage);

	UPackage* TablePackage = CreatePackage(InputPackageName);
	UTextureLightProfile* Profile = NewObject<UTextureLightProfile>(TablePackage, "Profile", RF_Public);
	UDataTable* Table = NewObject<UDataTable>(TablePackage, "Table", RF_Public | RF_Standalone);
	Table->SetRowStruct(FAssetTestRow::StaticStruct());
	for (int32 Index = 0; Index < 3; ++Index)
	{
		FAssetTestRow Row;
		Row.Label = FString::Printf("Row %d", Index);
		Row.Weight = static_cast<float>(Index);
		Row.Profile = Index == 1 ? Profile : nullptr;
		Table->AddRow(FName(FString::Printf("Row_%d", Index)), Row);
	}
	WriteSeed(Folder, "table.asset", TablePackage);
	WriteSeed(Folder, "empty.asset", CreatePackage(InputPackageName));
}

void UseFilePackageLoader()
{
	SetPackageLoader(&FPackageFile::LoadFromDisk);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget("CORVANE_ASSET_FUZZ_SEEDS", &WriteSeeds, &UseFilePackageLoader);
	(void)bInitialized;
	if (Size > 1 << 20)
	{
		return 0;
	}
	TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	FPackageFile::UpdateChecksums(Bytes);
	if (UPackage* Package = FPackageFile::LoadFromMemory(InputPackageName, Bytes.GetData(), Bytes.Num(), "fuzz input"))
	{
		Package->MarkAsGarbage();
	}
	CollectGarbage();
	return 0;
}
