/*
 * Provides the asset test fixture's helpers. SetUp mounts the test's temporary directory as the
 * project. TearDown and ForgetAssets free every /Game/ package through garbage collection.
 * NewAssetOfClass builds a registered, dirty asset, and the file helpers read and write content
 * files as raw bytes.
 */
#include "AssetTestProject.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "EngineAssets.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"

#include <fstream>

void FAssetTest::SetUp()
{
	FEngineAssets::MountProject(FString(Project.Path().string()));
}

void FAssetTest::TearDown()
{
	ForgetAssets();
}

void FAssetTest::ForgetAssets()
{
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		// The prefix test leaves engine and script packages alive; only project content is freed.
		if (Package->GetName().StartsWith("/Game/"))
		{
			Package->MarkAsGarbage();
		}
	}
	CollectGarbage();
}

UObject* FAssetTest::NewAssetOfClass(UClass* Class, const char* PackageName)
{
	UPackage* Package = CreatePackage(PackageName);
	// The object takes the last part of the package path as its name, so /Game/Data/Lamp gives
	// Lamp.Lamp; RF_Standalone keeps it alive without other references.
	UObject* Asset = StaticConstructObject(Class, Package, FName(FPackageName::GetLongPackageAssetName(PackageName)), RF_Public | RF_Standalone);
	FAssetRegistryModule::AssetCreated(Asset);
	Asset->MarkPackageDirty();
	return Asset;
}

FString FAssetTest::ContentFile(const char* Relative) const
{
	return FString((Project.Path() / "Content" / Relative).string());
}

TArray<uint8> FAssetTest::ReadFile(const FString& Filename)
{
	TArray<uint8> Bytes;
	// Failure is not reported here; callers compare the returned bytes.
	FFileHelper::LoadFileToArray(Bytes, *Filename);
	return Bytes;
}

void FAssetTest::WriteFile(const FString& Filename, const TArray<uint8>& Bytes)
{
	// Truncates any existing file and writes the bytes exactly, with no newline translation.
	std::ofstream Stream(*Filename, std::ios::binary | std::ios::trunc);
	Stream.write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
}
