// Saving and loading a data table asset of wide rows: MB/s of asset file, to disk and in memory,
// at two row counts (the cost must stay linear in the rows).

#include "EditorAssetLibrary.h"
#include "Engine/DataTable.h"
#include "Engine/TextureLightProfile.h"
#include "EngineAssets.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "UObject/PackageFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

// Three modes. Rows take Index % 3, so they cycle through Off, Dimmed and Full (0, 1, 2), and
// every value appears in the saved table.
enum class EBenchmarkMode : uint8
{
	Off,
	Dimmed,
	Full,
};
DECLARE_ENUM(EBenchmarkMode)
IMPLEMENT_ENUM(EBenchmarkMode, {{"Off", 0}, {"Dimmed", 1}, {"Full", 2}})

// Thirty fields: eighteen floats, six booleans, a vector, a rotator, a string, an enum and two
// object references.
struct FBenchmarkRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FBenchmarkRow, FTableRowBase)

	float F00 = 0, F01 = 0, F02 = 0, F03 = 0, F04 = 0, F05 = 0, F06 = 0, F07 = 0, F08 = 0;
	float F09 = 0, F10 = 0, F11 = 0, F12 = 0, F13 = 0, F14 = 0, F15 = 0, F16 = 0, F17 = 0;
	bool B0 = false, B1 = false, B2 = false, B3 = false, B4 = false, B5 = false;
	FVector Location;
	FRotator Rotation;
	FString Label;
	EBenchmarkMode Mode = EBenchmarkMode::Off;
	TObjectPtr<UTexture> SourceTexture;
	TObjectPtr<UTextureLightProfile> Profile;
};

// Lists all thirty fields as properties. The constructor's fill loop walks this list, so a float
// left out here is never set there and stays 0.
IMPLEMENT_STRUCT(FBenchmarkRow)
{
	PROPERTY(F00);
	PROPERTY(F01);
	PROPERTY(F02);
	PROPERTY(F03);
	PROPERTY(F04);
	PROPERTY(F05);
	PROPERTY(F06);
	PROPERTY(F07);
	PROPERTY(F08);
	PROPERTY(F09);
	PROPERTY(F10);
	PROPERTY(F11);
	PROPERTY(F12);
	PROPERTY(F13);
	PROPERTY(F14);
	PROPERTY(F15);
	PROPERTY(F16);
	PROPERTY(F17);
	PROPERTY(B0);
	PROPERTY(B1);
	PROPERTY(B2);
	PROPERTY(B3);
	PROPERTY(B4);
	PROPERTY(B5);
	PROPERTY(Location);
	PROPERTY(Rotation);
	PROPERTY(Label);
	PROPERTY(Mode);
	PROPERTY(SourceTexture);
	PROPERTY(Profile);
}

namespace
{
// A project with two textures and a table of RowCount rows saved in it.
class FBenchmarkProject
{
public:
	explicit FBenchmarkProject(int32 RowCount)
		: Root(std::filesystem::temp_directory_path() / ("corvane-asset-benchmark-" + std::to_string(RowCount)))
	{
		// A leftover folder from an earlier run is deleted first, so the saved files hold only
		// this project's assets.
		std::filesystem::remove_all(Root);
		FEngineAssets::MountProject(FString(Root.string()));
		UTexture2D* Texture = NewAsset<UTexture2D>("/Game/Textures/Source");
		UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
		UDataTable* Table = NewAsset<UDataTable>("/Game/Data/Rows");
		Table->SetRowStruct(FBenchmarkRow::StaticStruct());
		for (int32 Index = 0; Index < RowCount; ++Index)
		{
			FBenchmarkRow Row;
			float Value = static_cast<float>(Index) * 0.5f;
			// Only float properties take values, in the order the property list gives them. Each
			// row starts at Index * 0.5 and each float adds 1.25: for row 2 that is 1.0, 2.25, 3.5
			// and so on.
			for (const FProperty* Property : FBenchmarkRow::StaticStruct()->GetProperties())
			{
				if (const FFloatProperty* Float = dynamic_cast<const FFloatProperty*>(Property))
				{
					*Float->ContainerPtrToValuePtr<float>(&Row) = Value;
					Value += 1.25f;
				}
			}
			// Even rows have B1 and B3 true; odd rows have them false.
			Row.B1 = Row.B3 = (Index % 2) == 0;
			Row.Location = FVector(Index, -Index, 100.0);
			Row.Rotation = FRotator(0, Index % 360, 0);
			Row.Label = FString::Printf("Fixture %d", Index);
			Row.Mode = static_cast<EBenchmarkMode>(Index % 3);
			Row.SourceTexture = Texture;
			Row.Profile = Profile;
			// Row names Row_0 to Row_<RowCount-1> are unique, one for each index.
			Table->AddRow(FName(FString::Printf("Row_%d", Index)), Row);
		}
		// Writes the packages NewAsset marked dirty: both textures and the table. This puts the
		// table's file on disk before any benchmark runs, and Filename then records that file's
		// path for the byte counts.
		verify(UEditorAssetLibrary::SaveDirtyPackages());
		FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/Rows", Filename);
	}

	// Discards every /Game/ package still in memory before deleting the folder. The project for
	// the other row count reuses the same package names.
	~FBenchmarkProject()
	{
		for (UPackage* Package : GetObjectsOfClass<UPackage>())
		{
			if (Package->GetName().StartsWith("/Game/"))
			{
				Package->MarkAsGarbage();
			}
		}
		CollectGarbage();
		std::filesystem::remove_all(Root);
	}

	UPackage* GetTablePackage() const { return FindPackage("/Game/Data/Rows"); }

	std::filesystem::path Root;
	FString Filename;

private:
	template <typename T>
	static T* NewAsset(const char* PackageName)
	{
		// The asset is named after the last part of its package path, so /Game/Data/Rows holds
		// Rows. That is why it loads as "/Game/Data/Rows.Rows".
		T* Asset = NewObject<T>(CreatePackage(PackageName), FName(FPackageName::GetLongPackageAssetName(PackageName)), RF_Public | RF_Standalone);
		Asset->MarkPackageDirty();
		return Asset;
	}
};

// Discards the in-memory table so that the next LoadObject has to read the file.
void ForgetTable()
{
	FindPackage("/Game/Data/Rows")->MarkAsGarbage();
	CollectGarbage();
}

void BM_SaveToDisk(benchmark::State& State)
{
	FBenchmarkProject Project(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		SavePackage(Project.GetTablePackage(), Project.Filename);
	}
	// Bytes are the iteration count times the size of the saved file, so the rate is in MB/s of
	// asset file.
	State.SetBytesProcessed(State.iterations() * IFileManager::Get().FileSize(*Project.Filename));
}

void BM_LoadFromDisk(benchmark::State& State)
{
	FBenchmarkProject Project(static_cast<int32>(State.range(0)));
	// Runs before the loop so that even the first timed load reads from disk.
	ForgetTable();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(LoadObject<UDataTable>(nullptr, "/Game/Data/Rows.Rows"));
		// The garbage collection between loads is kept out of the measured time.
		State.PauseTiming();
		ForgetTable();
		State.ResumeTiming();
	}
	State.SetBytesProcessed(State.iterations() * IFileManager::Get().FileSize(*Project.Filename));
}

void BM_SaveToMemory(benchmark::State& State)
{
	FBenchmarkProject Project(static_cast<int32>(State.range(0)));
	TArray<uint8> Bytes;
	for (auto _ : State)
	{
		// Bytes is reused on every iteration, and the count below uses the size from the last
		// save.
		FPackageFile::SaveToMemory(Project.GetTablePackage(), Bytes);
	}
	State.SetBytesProcessed(State.iterations() * Bytes.Num());
}

void BM_LoadFromMemory(benchmark::State& State)
{
	FBenchmarkProject Project(static_cast<int32>(State.range(0)));
	TArray<uint8> Bytes;
	// Serialised once, outside the loop. Each load uses a different package name, /Game/Data/Copy,
	// because the original table is still in memory.
	FPackageFile::SaveToMemory(Project.GetTablePackage(), Bytes);
	for (auto _ : State)
	{
		UPackage* Package = FPackageFile::LoadFromMemory("/Game/Data/Copy", Bytes.GetData(), Bytes.Num(), "memory");
		State.PauseTiming();
		Package->MarkAsGarbage();
		CollectGarbage();
		State.ResumeTiming();
	}
	State.SetBytesProcessed(State.iterations() * Bytes.Num());
}
} // namespace

// 10,000 and 100,000 rows. Similar MB/s at both sizes shows the cost grows linearly with the row
// count.
BENCHMARK(BM_SaveToDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
