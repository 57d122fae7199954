// Mesh import and mesh assets: importing a glTF grid of about a million triangles through the asset
// tools, against assimp reading the same file alone (bare, and with the post-processing the
// import asks for); and loading the saved mesh asset from disk, in MB/s of asset file.

#include "AutomatedAssetImportData.h"
#include "EditorAssetLibrary.h"
#include "Engine/StaticMesh.h"
#include "EngineAssets.h"
#include "Factories/MeshImport.h"
#include "HAL/FileManager.h"
#include "IAssetTools.h"
#include "Misc/PackageName.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
// This is the object path that Import's default folder produces. BM_LoadMeshAssetFromDisk loads
// from it and derives the package file name from it.
const char* const MeshPath = "/Game/Meshes/Grid.Grid";

// A glTF file of a wavy square grid of Side x Side vertices, two triangles per cell, with normals
// and texture coordinates, its buffer in a file beside it.
void WriteGridGltf(const std::filesystem::path& Folder, int32 Side)
{
	// Each vertex takes eight floats: position, a fixed up normal, and UV. That makes 32 bytes,
	// matching the byteStride and the accessor offsets 0, 12 and 24.
	std::vector<float> Vertices;
	for (int32 Row = 0; Row < Side; ++Row)
	{
		for (int32 Column = 0; Column < Side; ++Column)
		{
			// Side must be at least 2, or these divisions are by zero.
			const float U = static_cast<float>(Column) / (Side - 1);
			const float V = static_cast<float>(Row) / (Side - 1);
			Vertices.insert(Vertices.end(), {U * 10.0f, 0.1f * std::sin(U * 40.0f), V * 10.0f, 0.0f, 1.0f, 0.0f, U, V});
		}
	}
	std::vector<uint32> Indices;
	for (int32 Row = 0; Row + 1 < Side; ++Row)
	{
		for (int32 Column = 0; Column + 1 < Side; ++Column)
		{
			// Each cell gets two triangles. With Side 709, cell (0,0) gives (0,709,1) and
			// (1,709,710). All cells together give 708 * 708 * 2 = 1,002,528 triangles.
			const uint32 Corner = static_cast<uint32>(Row * Side + Column);
			Indices.insert(Indices.end(), {Corner, Corner + Side, Corner + 1, Corner + 1, Corner + Side, Corner + Side + 1});
		}
	}
	const size_t VertexBytes = Vertices.size() * sizeof(float);
	const size_t IndexBytes = Indices.size() * sizeof(uint32);
	// Vertices come first and indices follow, so the index buffer view starts at byte offset
	// VertexBytes.
	std::ofstream Bin(Folder / "Grid.bin", std::ios::binary);
	Bin.write(reinterpret_cast<const char*>(Vertices.data()), static_cast<std::streamsize>(VertexBytes));
	Bin.write(reinterpret_cast<const char*>(Indices.data()), static_cast<std::streamsize>(IndexBytes));
	const int32 Count = Side * Side;
	// In glTF, componentType 5126 is float and 5125 is unsigned int. The position min and max
	// bound the grid's 10 by 10 extent and the sine's ±0.1 height.
	std::ofstream(Folder / "Grid.gltf") << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
"meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "material": 0}]}],
"materials": [{"name": "Ground", "pbrMetallicRoughness": {"baseColorFactor": [0.3, 0.5, 0.2, 1]}}],
"buffers": [{"byteLength": )" << VertexBytes + IndexBytes
									<< R"(, "uri": "Grid.bin"}],
"bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )"
									<< VertexBytes << R"(, "byteStride": 32}, {"buffer": 0, "byteOffset": )" << VertexBytes << R"(, "byteLength": )" << IndexBytes
									<< R"(}],
"accessors": [
 {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": )"
									<< Count << R"(, "type": "VEC3", "min": [0, -0.1, 0], "max": [10, 0.1, 10]},
 {"bufferView": 0, "byteOffset": 12, "componentType": 5126, "count": )"
									<< Count << R"(, "type": "VEC3"},
 {"bufferView": 0, "byteOffset": 24, "componentType": 5126, "count": )"
									<< Count << R"(, "type": "VEC2"},
 {"bufferView": 1, "componentType": 5125, "count": )"
									<< Indices.size() << R"(, "type": "SCALAR"}]}
)";
}

// Marks every /Game/ package as garbage and collects it. Later imports and loads then start with
// none of the earlier meshes in memory.
void ForgetAssets()
{
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		if (Package->GetName().StartsWith("/Game/"))
		{
			Package->MarkAsGarbage();
		}
	}
	CollectGarbage();
}

// A project with the grid file beside it, mounted while it lives. 709 x 709 vertices make
// 1,002,528 triangles.
class FGridProject
{
public:
	FGridProject() : Root(std::filesystem::temp_directory_path() / "corvane-mesh-import-benchmark")
	{
		// Clears anything left in the folder by an earlier run before the grid is written afresh.
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root / "Source");
		WriteGridGltf(Root / "Source", 709);
		FEngineAssets::MountProject(FString(Root.string()));
	}
	~FGridProject()
	{
		// Releases the loaded assets before their files are deleted.
		ForgetAssets();
		std::filesystem::remove_all(Root);
	}

	FString GetGltf() const { return FString((Root / "Source" / "Grid.gltf").string()); }

	UStaticMesh* Import(const FString& Folder = "/Game/Meshes") const
	{
		// The import settings object is transient and is marked as garbage once the import
		// returns.
		UAutomatedAssetImportData* Data = NewObject<UAutomatedAssetImportData>(GetTransientPackage());
		Data->Filenames = {GetGltf()};
		Data->DestinationPath = Folder;
		const TArray<UObject*> Imported = IAssetTools::Get().ImportAssetsAutomated(Data);
		Data->MarkAsGarbage();
		// Only the first imported object is checked. The result is null if nothing was imported or
		// if that object is not a static mesh.
		return Imported.IsEmpty() ? nullptr : Cast<UStaticMesh>(Imported[0]);
	}

private:
	std::filesystem::path Root;
};

void ReadWithAssimp(benchmark::State& State, unsigned int Steps)
{
	FGridProject Project;
	for (auto _ : State)
	{
		// A fresh importer each iteration. The scene it owns is freed as the iteration ends, so
		// freeing it is counted in the timing.
		Assimp::Importer Importer;
		MeshImport::ConfigureImporter(Importer);
		// Steps are the post-process flags. 0 reads the file bare.
		const aiScene* Scene = Importer.ReadFile(*Project.GetGltf(), Steps);
		if (!Scene)
		{
			State.SkipWithError(Importer.GetErrorString());
			return;
		}
		benchmark::DoNotOptimize(Scene);
	}
}

void BM_AssimpReadFileBare(benchmark::State& State)
{
	ReadWithAssimp(State, 0);
}

void BM_AssimpReadFileWithImportSteps(benchmark::State& State)
{
	ReadWithAssimp(State, MeshImport::GetPostProcessSteps());
}

void BM_ImportThroughAssetTools(benchmark::State& State)
{
	FGridProject Project;
	int32 Run = 0;
	for (auto _ : State)
	{
		// A folder of its own each time: the registry still lists the unsaved meshes of earlier runs.
		UStaticMesh* Mesh = Project.Import(FString::Printf("/Game/Run%d", Run++));
		if (!Mesh)
		{
			State.SkipWithError("the grid was not imported");
			return;
		}
		// Every run sets the same count; expected 1,002,528.
		State.counters["Triangles"] = Mesh->GetNumTriangles();
		// Timing is paused so garbage collection is left out of the import time.
		State.PauseTiming();
		ForgetAssets();
		State.ResumeTiming();
	}
}

void BM_LoadMeshAssetFromDisk(benchmark::State& State)
{
	FGridProject Project;
	// The default folder puts the mesh at MeshPath, and saving writes the package that the loop
	// then loads.
	if (!Project.Import() || !UEditorAssetLibrary::SaveDirtyPackages())
	{
		State.SkipWithError("the grid was not imported and saved");
		return;
	}
	FString Filename;
	// The file name is resolved now, while the package exists, for the byte count at the end.
	FPackageName::TryConvertLongPackageNameToFilename(FPackageName::ObjectPathToPackageName(MeshPath), Filename);
	// Drops the imported mesh so the first timed load reads from disk and not from memory.
	ForgetAssets();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(LoadObject<UStaticMesh>(nullptr, MeshPath));
		State.PauseTiming();
		ForgetAssets();
		State.ResumeTiming();
	}
	// Iterations times the file size, which the library reports as bytes per second.
	State.SetBytesProcessed(State.iterations() * IFileManager::Get().FileSize(*Filename));
}
} // namespace

BENCHMARK(BM_AssimpReadFileBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpReadFileWithImportSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportThroughAssetTools)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMeshAssetFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
