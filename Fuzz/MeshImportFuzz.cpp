// Reads arbitrary bytes as a mesh file through assimp, set up as the mesh import sets it up, and
// converts what assimp makes of them. The first byte picks the format the rest is read as. A scene
// that converts must give geometry a static mesh accepts as whole, and that saves and loads back
// unchanged. Fuzz/Corpus/MeshImport holds a small file of the text formats as seeds.

#include "FuzzTargetSetup.h"
#include "Engine/StaticMesh.h"
#include "Factories/MeshImport.h"
#include "Serialization/Archive.h"
#include "UObject/UObjectGlobals.h"

#include <assimp/Importer.hpp>
#include <cstdlib>
#include <iterator>

// assimp 5.2 leaks what its readers were filling when some damaged files end early (a text STL
// cut short, say); those leaks are the library's, and the leak checker is told to leave them be.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libassimp.so";
}

namespace
{
const char* const FormatHints[] = {"obj", "stl", "ply", "gltf", "glb", "dae", "fbx", "3ds"};

void CheckConverted(FImportedMesh& Imported)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	Mesh->StaticMaterials.SetNum(Imported.Materials.Num());
	if (!Mesh->SetGeometry(std::move(Imported.Positions), std::move(Imported.Normals), std::move(Imported.UVs), std::move(Imported.Indices),
			std::move(Imported.Sections)).IsEmpty())
	{
		std::abort();
	}
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Mesh->Serialize(Writer);
	UStaticMesh* Loaded = NewObject<UStaticMesh>(GetTransientPackage());
	FMemoryReader Reader(Bytes);
	Loaded->Serialize(Reader);
	if (Reader.IsError() || Loaded->GetIndices() != Mesh->GetIndices() || Loaded->GetPositions() != Mesh->GetPositions())
	{
		std::abort();
	}
	Mesh->MarkAsGarbage();
	Loaded->MarkAsGarbage();
	CollectGarbage();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget();
	(void)bInitialized;
	if (Size < 2)
	{
		return 0;
	}
	const char* Hint = FormatHints[Data[0] % std::size(FormatHints)];
	Assimp::Importer Importer;
	MeshImport::ConfigureImporter(Importer);
	const aiScene* Scene = Importer.ReadFileFromMemory(Data + 1, Size - 1, MeshImport::GetPostProcessSteps(), Hint);
	FImportedMesh Imported;
	FString Error;
	if (Scene && MeshImport::ConvertScene(*Scene, "", Imported, Error))
	{
		CheckConverted(Imported);
	}
	return 0;
}
