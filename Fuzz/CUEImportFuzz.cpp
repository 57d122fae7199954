// Imports arbitrary bytes as a CUE file, the way the factory does: the encrypted form with the
// configured key first, then the plain form. A file that imports must leave rows that agree with
// the frame values; a file that does not must leave the asset as it was.
//
// With CORVANE_CUE_FUZZ_SEEDS=<folder> set, the first run writes a starting corpus there,
// encrypted by OpenSSL's command line.

#include "FuzzTargetSetup.h"
#include "CUETestFile.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvanePluginSettings.h"
#include "Engine/Engine.h"
#include "EngineAssets.h"
#include "FuzzInputFile.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
void WriteSeeds(const std::string& Folder)
{
	const std::string Records = CUETestFile::Packets({1, 2, 0, 1, 2, 0});
	CUETestFile::WriteEncryptedWithOpenSSL(CUETestFile::Header({.FrameCount = 2, .PacketsPerFrame = 3}) + Records, Folder + "/encrypted");
	CUETestFile::WriteEncryptedWithOpenSSL(CUETestFile::Header({.FrameCount = 4, .PacketsPerFrame = 3}) + Records, Folder + "/encrypted-short");
	std::ofstream(Folder + "/plain", std::ios::binary).write(Records.data(), static_cast<std::streamsize>(Records.size()));
}

const FFuzzInputFile& InputFile()
{
	static const FFuzzInputFile File(".cue");
	return File;
}

// A project directory of the process's own, beside its input file, whose config holds the key of
// the seeds; removed when the process ends.
class FFuzzProject
{
public:
	FFuzzProject() : Directory(InputFile().GetPath().FilePath.ToStdString() + "-project") {}
	~FFuzzProject()
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Directory, Ignored);
	}
	FString GetDirectory() const { return FString(Directory); }

private:
	std::string Directory;
};

void PrepareProject()
{
	static const FFuzzProject Project;
	FFileHelper::SaveStringToFile(FString("[/Script/CorvanePlugin.CorvanePluginSettings]\nCUEDataKeyBase64=") + FString(CUETestFile::KeyBase64()) + "\n",
		*(Project.GetDirectory() + "/Config/EditorConfig.ini"));
	FEngineAssets::MountProject(Project.GetDirectory());
	GConfig->Reset();
	UCorvanePluginSettings::Get()->LoadConfig();
	GEngine = NewObject<UEngine>();
	GEngine->Init();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget("CORVANE_CUE_FUZZ_SEEDS", &WriteSeeds, &PrepareProject);
	(void)bInitialized;
	if (!InputFile().Write(Data, Size))
	{
		return 0;
	}
	UCorvaneCUEDataAsset* Asset = NewObject<UCorvaneCUEDataAsset>();
	Asset->CUEPath = InputFile().GetPath();
	if (Asset->ImportByCUEPath())
	{
		if (Asset->FramesNum != Asset->LastFrameIndex + 1)
		{
			std::abort();
		}
		for (int32 Index = 0; Index < Asset->Rows.Num(); ++Index)
		{
			const FCorvaneCUEDataAssetRow& Row = Asset->Rows[Index];
			if (Row.PacketIndex != Index || Row.DMXData.Num() != 512 || Row.FrameIndex > Asset->LastFrameIndex || Asset->FindRow(Row.FrameIndex, Row.Universe) == nullptr)
			{
				std::abort();
			}
		}
	}
	else if (!Asset->Rows.IsEmpty() || Asset->LastFrameIndex != -1)
	{
		// Only the header's frame count may stay behind from a failed import.
		std::abort();
	}
	Asset->MarkAsGarbage();
	CollectGarbage();
	return 0;
}
