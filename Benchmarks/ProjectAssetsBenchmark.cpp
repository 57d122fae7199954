// The project's assets: saving and loading a scene item actor parameters table, to disk and in
// memory, in MB/s of asset file at two row counts (the cost must stay linear in the rows); and
// finding the meta data asset once the settings refer to it, which must not touch the disk.

#include "CorvaneDataTableRows.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "EditorAssetLibrary.h"
#include "Engine/TextureLightProfile.h"
#include "EngineAssets.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "UObject/PackageFile.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

// Every way this process opens or looks up a file (the file helper, the asset registry's streams,
// the file system library) ends in one of these C library calls. Counting them here, in front of
// the C library, shows any disk access, whichever layer makes it.
namespace
{
std::atomic<int64> GFileSystemCalls{0};

template <typename TFunction>
TFunction NextSymbol(const char* Name)
{
	return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, Name));
}

mode_t ModeArgument(int Flags, va_list Arguments)
{
	return (Flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(Arguments, int)) : 0;
}
} // namespace

extern "C"
{
int open(const char* Path, int Flags, ...)
{
	static const auto Next = NextSymbol<int (*)(const char*, int, ...)>("open");
	va_list Arguments;
	va_start(Arguments, Flags);
	const mode_t Mode = ModeArgument(Flags, Arguments);
	va_end(Arguments);
	++GFileSystemCalls;
	return Next(Path, Flags, Mode);
}

int openat(int DirectoryDescriptor, const char* Path, int Flags, ...)
{
	static const auto Next = NextSymbol<int (*)(int, const char*, int, ...)>("openat");
	va_list Arguments;
	va_start(Arguments, Flags);
	const mode_t Mode = ModeArgument(Flags, Arguments);
	va_end(Arguments);
	++GFileSystemCalls;
	return Next(DirectoryDescriptor, Path, Flags, Mode);
}

FILE* fopen64(const char* Path, const char* Mode)
{
	static const auto Next = NextSymbol<FILE* (*)(const char*, const char*)>("fopen64");
	++GFileSystemCalls;
	return Next(Path, Mode);
}

int stat(const char* Path, struct stat* Buffer)
{
	static const auto Next = NextSymbol<int (*)(const char*, struct stat*)>("stat");
	++GFileSystemCalls;
	return Next(Path, Buffer);
}
}

namespace
{
// A project directory under the system's temporary folder, mounted while it lives.
class FBenchmarkProject
{
public:
	explicit FBenchmarkProject(const char* Name) : Root(std::filesystem::temp_directory_path() / (std::string("corvane-project-assets-benchmark-") + Name))
	{
		std::filesystem::remove_all(Root);
		FEngineAssets::MountProject(FString(Root.string()));
	}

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

private:
	std::filesystem::path Root;
};

template <typename T>
T* NewAsset(const char* PackageName)
{
	T* Asset = NewObject<T>(CreatePackage(PackageName), FName(FPackageName::GetLongPackageAssetName(PackageName)), RF_Public | RF_Standalone);
	Asset->MarkPackageDirty();
	return Asset;
}

// A project with a texture, an IES profile and a table of RowCount scene item actor parameters
// rows saved in it, every field of each row set, as spawning and the user leave them.
class FTableProject : public FBenchmarkProject
{
public:
	explicit FTableProject(int32 RowCount) : FBenchmarkProject("table")
	{
		UTexture2D* Texture = NewAsset<UTexture2D>("/Game/Textures/Source");
		UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
		UDataTable* Table = NewAsset<UDataTable>("/Game/Data/SceneItemActorParams");
		Table->SetRowStruct(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct());
		for (int32 Index = 0; Index < RowCount; ++Index)
		{
			const float Value = static_cast<float>(Index) * 0.5f;
			FCorvaneSceneItemActorParamsDataTableRow Row;
			Row.SetFixtureName(FString::Printf("Fixture %d", Index));
			Row.SetPathFixtureType(static_cast<ECorvanePathFixtureType>(Index % 3));
			Row.SetSceneItemActorClass(AActor::StaticClass());
			Row.SetbUseSceneItemActorClass(Index % 2 == 0);
			Row.SetbSetRootRelativeLocationByTable(Index % 3 == 0);
			Row.SetRootLocationOffset(FVector(Index, -Index, 100.0));
			Row.SetbRelativeRotationByTable(Index % 5 == 0);
			Row.SetRelativeRotation(FRotator(0.0, Index % 360, 0.0));
			Row.SetbRelativeScaleByTable(Index % 7 == 0);
			Row.SetRelativeScale(FVector(1.0 + Value, 1.0, 1.0));
			Row.SetIntensity(5000.0f + Value);
			Row.SetVolumetricScatteringIntensity(1.0f + Value);
			Row.SetbCastShadows(Index % 2 == 1);
			Row.SetAttenuationRadius(1000.0f + Value);
			Row.SetIntensityUnits(static_cast<ELightUnits>(Index % 4));
			Row.SetIESTexture(Profile);
			Row.SetbSetIESTextureByThisTable(Index % 2 == 0);
			Row.SetbSetIESTextureBySpawnTable(Index % 2 == 1);
			Row.SetbUseIESBrightness(Index % 4 == 0);
			Row.SetIESBrightnessScale(1.0f + Value);
			Row.SetSourceRadius(Value);
			Row.SetInnerConeAngle(Value);
			Row.SetOuterConeAngle(44.0f + Value);
			Row.SetRect_SourceWidth(64.0f + Value);
			Row.SetRect_SourceHeight(64.0f - Value);
			Row.SetRect_BarnDoorAngle(88.0f - Value);
			Row.SetRect_BarnDoorLength(20.0f + Value);
			Row.SetRect_SourceTexture(Texture);
			Table->AddRow(FName(FString::Printf("Fixture %d", Index)), Row);
		}
		verify(UEditorAssetLibrary::SaveDirtyPackages());
		FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/SceneItemActorParams", Filename);
	}

	UPackage* GetTablePackage() const { return FindPackage("/Game/Data/SceneItemActorParams"); }

	FString Filename;
};

void ForgetTable()
{
	FindPackage("/Game/Data/SceneItemActorParams")->MarkAsGarbage();
	CollectGarbage();
}

void BM_SaveToDisk(benchmark::State& State)
{
	FTableProject Project(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		SavePackage(Project.GetTablePackage(), Project.Filename);
	}
	State.SetBytesProcessed(State.iterations() * IFileManager::Get().FileSize(*Project.Filename));
}

void BM_LoadFromDisk(benchmark::State& State)
{
	FTableProject Project(static_cast<int32>(State.range(0)));
	ForgetTable();
	const int64 FileSystemCallsBefore = GFileSystemCalls.load();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(LoadObject<UDataTable>(nullptr, "/Game/Data/SceneItemActorParams.SceneItemActorParams"));
		State.PauseTiming();
		ForgetTable();
		State.ResumeTiming();
	}
	State.SetBytesProcessed(State.iterations() * IFileManager::Get().FileSize(*Project.Filename));
	State.counters["FileSystemCalls"] = benchmark::Counter(static_cast<double>(GFileSystemCalls.load() - FileSystemCallsBefore), benchmark::Counter::kAvgIterations);
}

void BM_SaveToMemory(benchmark::State& State)
{
	FTableProject Project(static_cast<int32>(State.range(0)));
	TArray<uint8> Bytes;
	for (auto _ : State)
	{
		FPackageFile::SaveToMemory(Project.GetTablePackage(), Bytes);
	}
	State.SetBytesProcessed(State.iterations() * Bytes.Num());
}

void BM_LoadFromMemory(benchmark::State& State)
{
	FTableProject Project(static_cast<int32>(State.range(0)));
	TArray<uint8> Bytes;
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

// Every caller asks the subsystem for the meta data asset; once the settings refer to it, the
// answer must come from memory.
void BM_AcquireProjectMetaDataAsset(benchmark::State& State)
{
	FBenchmarkProject Project("meta");
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	verify(UEditorAssetLibrary::SaveDirtyPackages());
	const int64 FileOpensBefore = FFileHelper::GetFileOpenCount();
	const int64 FileSystemCallsBefore = GFileSystemCalls.load();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false));
	}
	State.counters["FileHelperOpens"] = static_cast<double>(FFileHelper::GetFileOpenCount() - FileOpensBefore);
	State.counters["FileSystemCalls"] = static_cast<double>(GFileSystemCalls.load() - FileSystemCallsBefore);
	verify(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false) == Meta);
	UCorvanePluginSettings::Get()->SetProjectMetaDataAsset(nullptr);
}
} // namespace

BENCHMARK(BM_SaveToDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcquireProjectMetaDataAsset)->Iterations(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
