// Loads arbitrary bytes as an asset file, through the loader the editor uses. The checksums are
// recomputed first whenever the summary allows it, so that mutations reach the tables and the
// object data instead of stopping at the checksum check.
//
// With CORVANE_ASSET_FUZZ_SEEDS=<folder> set, the first run writes valid files of the classes below
// into that folder, as a starting corpus.

#include "Engine/DataAsset.h"
#include "Engine/DataTable.h"
#include "Engine/TextureLightProfile.h"
#include "UObject/PackageFile.h"

#include <cstdlib>
#include <fstream>
#include <string>

enum class EFuzzKind : uint8
{
	A,
	B,
	C,
};
DECLARE_ENUM(EFuzzKind)
IMPLEMENT_ENUM(EFuzzKind, {{"A", 0}, {"B", 1}, {"C", 2}})

struct FFuzzInner
{
	DECLARE_STRUCT(FFuzzInner)

	int32 Count = 0;
	TArray<FString> Labels;
	FVector Offset;
};

IMPLEMENT_STRUCT(FFuzzInner)
{
	PROPERTY(Count);
	PROPERTY(Labels);
	PROPERTY(Offset);
}

class UFuzzAsset : public UDataAsset
{
	DECLARE_CLASS(UFuzzAsset, UDataAsset)

	bool bFlag = false;
	int32 Number = 0;
	double Precise = 0.0;
	FString Text;
	FName Name;
	FText Shown;
	EFuzzKind Kind = EFuzzKind::A;
	FTransform Transform;
	FGuid Guid;
	FDateTime When;
	FSoftObjectPath SoftPath;
	FFuzzInner Inner;
	TArray<uint8> Bytes;
	TArray<FFuzzInner> Inners;
	TSet<FString> Tags;
	TMap<FName, int32> Counts;
	TObjectPtr<UFuzzAsset> Next;
	TArray<TObjectPtr<UObject>> Others;
	TSoftObjectPtr<UTextureLightProfile> Profile;
	TSubclassOf<UDataAsset> Class;
	FString NotSaved;
};

IMPLEMENT_CLASS(UFuzzAsset)
{
	PROPERTY(bFlag);
	PROPERTY(Number);
	PROPERTY(Precise);
	PROPERTY(Text);
	PROPERTY(Name);
	PROPERTY(Shown);
	PROPERTY(Kind);
	PROPERTY(Transform);
	PROPERTY(Guid);
	PROPERTY(When);
	PROPERTY(SoftPath);
	PROPERTY(Inner);
	PROPERTY(Bytes);
	PROPERTY(Inners);
	PROPERTY(Tags);
	PROPERTY(Counts);
	PROPERTY(Next);
	PROPERTY(Others);
	PROPERTY(Profile);
	PROPERTY(Class);
	PROPERTY(NotSaved).Flags(CPF_Transient);
}

struct FFuzzRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FFuzzRow, FTableRowBase)

	FString Label;
	float Weight = 1.0f;
	TObjectPtr<UTextureLightProfile> Profile;
};

IMPLEMENT_STRUCT(FFuzzRow)
{
	PROPERTY(Label);
	PROPERTY(Weight);
	PROPERTY(Profile);
}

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
	UFuzzAsset* Asset = NewObject<UFuzzAsset>(AssetPackage, "Asset", RF_Public | RF_Standalone);
	UFuzzAsset* Inner = NewObject<UFuzzAsset>(Asset, "Inner", RF_Public);
	Asset->bFlag = true;
	Asset->Number = 17;
	Asset->Precise = 0.25;
	Asset->Text = "text";
	Asset->Name = "Name_1";
	Asset->Shown = FText::FromString("shown");
	Asset->Kind = EFuzzKind::C;
	Asset->Transform = FTransform(FRotator(0, 90, 0), FVector(1, 2, 3), FVector(1, 1, 1));
	Asset->Guid = FGuid(1, 2, 3, 4);
	Asset->When = FDateTime(2024, 1, 2);
	Asset->SoftPath = FSoftObjectPath(Inner);
	Asset->Inner = FFuzzInner{2, {"a", "b"}, FVector(1, 0, 0)};
	Asset->Bytes = {1, 2, 3, 4, 5, 6, 7, 8};
	Asset->Inners = {FFuzzInner{1, {"x"}, FVector()}};
	Asset->Tags = {"red", "green"};
	Asset->Counts.Add("one", 1);
	Asset->Next = Inner;
	Asset->Others = {Asset, Inner, nullptr};
	Asset->Profile = TSoftObjectPtr<UTextureLightProfile>(FSoftObjectPath("/Game/Fuzz/Input.Profile"));
	Asset->Class = UFuzzAsset::StaticClass();
	WriteSeed(Folder, "asset.asset", AssetPackage);

	UPackage* TablePackage = CreatePackage(InputPackageName);
	UTextureLightProfile* Profile = NewObject<UTextureLightProfile>(TablePackage, "Profile", RF_Public);
	UDataTable* Table = NewObject<UDataTable>(TablePackage, "Table", RF_Public | RF_Standalone);
	Table->SetRowStruct(FFuzzRow::StaticStruct());
	for (int32 Index = 0; Index < 3; ++Index)
	{
		FFuzzRow Row;
		Row.Label = FString::Printf("Row %d", Index);
		Row.Weight = static_cast<float>(Index);
		Row.Profile = Index == 1 ? Profile : nullptr;
		Table->AddRow(FName(FString::Printf("Row_%d", Index)), Row);
	}
	WriteSeed(Folder, "table.asset", TablePackage);
	WriteSeed(Folder, "empty.asset", CreatePackage(InputPackageName));
}

bool Initialize()
{
	FLog::SetConsoleOutputEnabled(false);
	ProcessNewlyLoadedUObjects();
	SetPackageLoader(&FPackageFile::LoadFromDisk);
	if (const char* SeedFolder = std::getenv("CORVANE_ASSET_FUZZ_SEEDS"))
	{
		WriteSeeds(SeedFolder);
	}
	return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = Initialize();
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
