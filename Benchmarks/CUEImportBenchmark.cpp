// CUE recordings at 32 MB and 256 MB of encrypted file:
//
// - BM_ImportCUE: the import as the factory runs it (read, decrypt, cut into rows, save the asset),
//   timed in the same run as `openssl enc -d -aes-256-cbc` decrypting the same ciphertext into a
//   file on the same disk. Counters: both times, their ratio, and the import's peak memory (the
//   growth of the resident set over what the process held before) against the file size.
// - BM_LoadCUEAsset: loading the saved asset back from its file, in MB/s of asset file.
//
// The files live in a folder below the system's temporary folder (TMPDIR), on disk.

#include "CUETestFile.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvanePluginSettings.h"
#include "EditorAssetLibrary.h"
#include "Engine/Engine.h"
#include "EngineAssets.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/PackageFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr int32 UniversesPerFrame = 16;

// The project, its config with the key of the test files, and the engine with its DMX subsystem.
class FBenchmarkProject
{
public:
	FBenchmarkProject()
	{
		std::random_device Random;
		Root = fs::temp_directory_path() / ("corvane-cue-benchmark-" + std::to_string(Random()));
		fs::create_directories(Root / "Config");
		std::ofstream(Root / "Config" / "EditorConfig.ini") << "[/Script/CorvanePlugin.CorvanePluginSettings]\nCUEDataKeyBase64=" << CUETestFile::KeyBase64() << "\n";
		FEngineAssets::MountProject(FString(Root.string()));
		GConfig->Reset();
		UCorvanePluginSettings::Get()->LoadConfig();
		GEngine = NewObject<UEngine>();
		GEngine->Init();
	}
	~FBenchmarkProject()
	{
		std::error_code Ignored;
		fs::remove_all(Root, Ignored);
	}

	// The encrypted CUE of about Megabytes MB (vector first) and the bare ciphertext for OpenSSL,
	// made once per size.
	const std::pair<std::string, std::string>& Recording(int64 Megabytes)
	{
		auto Found = Recordings.find(Megabytes);
		if (Found != Recordings.end())
		{
			return Found->second;
		}
		const int64 PacketCount = Megabytes * 1024 * 1024 / 530;
		std::vector<uint16> Universes(static_cast<SIZE_T>(PacketCount));
		for (int64 Index = 0; Index < PacketCount; ++Index)
		{
			Universes[static_cast<SIZE_T>(Index)] = static_cast<uint16>(Index % UniversesPerFrame);
		}
		const int32 FrameCount = static_cast<int32>(PacketCount / UniversesPerFrame);
		const std::string Plaintext = CUETestFile::Header({.FrameCount = FrameCount, .PacketsPerFrame = UniversesPerFrame}) + CUETestFile::Packets(Universes);
		const std::string CuePath = (Root / ("recording-" + std::to_string(Megabytes) + ".cue")).string();
		if (!CUETestFile::WriteEncryptedWithOpenSSL(Plaintext, CuePath))
		{
			std::abort();
		}
		const std::string CiphertextPath = CuePath + ".ciphertext";
		std::ifstream In(CuePath, std::ios::binary);
		In.seekg(16);
		std::ofstream(CiphertextPath, std::ios::binary) << In.rdbuf();
		return Recordings.emplace(Megabytes, std::make_pair(CuePath, CiphertextPath)).first->second;
	}

	std::string Path(const char* Name) const { return (Root / Name).string(); }

private:
	fs::path Root;
	std::map<int64, std::pair<std::string, std::string>> Recordings;
};

FBenchmarkProject& Project()
{
	static FBenchmarkProject Instance;
	return Instance;
}

double Seconds(std::chrono::steady_clock::time_point Start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The resident set's high-water mark and its current size, in bytes.
int64 StatusBytes(const char* Field)
{
	std::ifstream Status("/proc/self/status");
	std::string Line;
	while (std::getline(Status, Line))
	{
		if (Line.rfind(Field, 0) == 0)
		{
			return std::stoll(Line.substr(std::strlen(Field))) * 1024;
		}
	}
	return 0;
}

void ResetPeakMemory()
{
	std::ofstream("/proc/self/clear_refs") << "5";
}

void ForgetCUEPackage(const char* PackageName)
{
	if (UPackage* Package = FindPackage(PackageName))
	{
		Package->MarkAsGarbage();
	}
	CollectGarbage();
}

const char* const CuePackage = "/Game/CUE/Recording";

UCorvaneCUEDataAsset* ImportAndSave(const std::string& CuePath)
{
	UPackage* Package = CreatePackage(CuePackage);
	UCorvaneCUEDataAsset* Asset = NewObject<UCorvaneCUEDataAsset>(Package, "Recording", RF_Public | RF_Standalone);
	Asset->CUEPath.FilePath = FString(CuePath);
	FString Filename;
	if (!Asset->ImportByCUEPath() || !FPackageName::TryConvertLongPackageNameToFilename(CuePackage, Filename) || !SavePackage(Package, Filename))
	{
		std::abort();
	}
	return Asset;
}

void BM_ImportCUE(benchmark::State& State)
{
	const auto& [CuePath, CiphertextPath] = Project().Recording(State.range(0));
	const std::string OpenSSLOut = Project().Path("openssl.out");
	const std::string OpenSSL = std::string("openssl enc -d -aes-256-cbc -K ") + CUETestFile::KeyHex + " -iv " + CUETestFile::VectorHex + " -in '" + CiphertextPath
		+ "' -out '" + OpenSSLOut + "'";
	double OpenSSLTotal = 0;
	double ImportTotal = 0;
	int64 Peak = 0;
	for (auto _ : State)
	{
		auto Start = std::chrono::steady_clock::now();
		if (std::system(OpenSSL.c_str()) != 0)
		{
			State.SkipWithError("openssl failed");
			return;
		}
		OpenSSLTotal += Seconds(Start);

		const int64 Before = StatusBytes("VmRSS:");
		ResetPeakMemory();
		Start = std::chrono::steady_clock::now();
		ImportAndSave(CuePath);
		const double Import = Seconds(Start);
		Peak = std::max(Peak, StatusBytes("VmHWM:") - Before);
		ImportTotal += Import;
		State.SetIterationTime(Import);
		ForgetCUEPackage(CuePackage);
	}
	const double FileBytes = static_cast<double>(fs::file_size(CuePath));
	const double Iterations = static_cast<double>(State.iterations());
	State.counters["FileMB"] = FileBytes / 1e6;
	State.counters["OpenSSL_s"] = OpenSSLTotal / Iterations;
	State.counters["Import_s"] = ImportTotal / Iterations;
	State.counters["ImportToOpenSSL"] = ImportTotal / OpenSSLTotal;
	State.counters["PeakMB"] = static_cast<double>(Peak) / 1e6;
	State.counters["PeakToFile"] = static_cast<double>(Peak) / FileBytes;
	State.SetBytesProcessed(static_cast<int64>(FileBytes) * State.iterations());
}

void BM_LoadCUEAsset(benchmark::State& State)
{
	const auto& Recording = Project().Recording(State.range(0));
	ImportAndSave(Recording.first);
	ForgetCUEPackage(CuePackage);
	FString Filename;
	FPackageName::TryConvertLongPackageNameToFilename(CuePackage, Filename);
	const int64 AssetBytes = static_cast<int64>(fs::file_size(Filename.ToStdString()));
	for (auto _ : State)
	{
		const UCorvaneCUEDataAsset* Loaded = Cast<UCorvaneCUEDataAsset>(UEditorAssetLibrary::LoadAsset(CuePackage));
		if (!Loaded || Loaded->Rows.IsEmpty())
		{
			State.SkipWithError("the asset did not load");
			return;
		}
		State.PauseTiming();
		ForgetCUEPackage(CuePackage);
		State.ResumeTiming();
	}
	State.counters["AssetMB"] = static_cast<double>(AssetBytes) / 1e6;
	State.SetBytesProcessed(AssetBytes * State.iterations());
}
} // namespace

BENCHMARK(BM_ImportCUE)->Arg(32)->Arg(256)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCUEAsset)->Arg(32)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
