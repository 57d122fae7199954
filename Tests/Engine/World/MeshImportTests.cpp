#include "AssetToolsModule.h"
#include "AutomatedAssetImportData.h"
#include "EditorAssetLibrary.h"
#include "Engine/StaticMesh.h"
#include "Engine/Texture.h"
#include "EngineAssets.h"
#include "Factories/MeshImport.h"
#include "Factories/StaticMeshFactory.h"
#include "IAssetTools.h"
#include "Materials/Material.h"
#include "Misc/Base64.h"
#include "MountedProjectTest.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

// assimp 5.2 leaks what its readers were filling when some damaged files end early (a text STL
// cut short, say); those leaks are the library's, and the leak checker is told to leave them be.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libassimp.so";
}

namespace
{
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A glTF file with one triangle in one node, its buffer inline.
std::string MakeTriangleGltf(const float (&Positions)[9], const float (&UVs)[6], const float (&Translation)[3], const float (&BaseColour)[4])
{
	TArray<uint8> Buffer;
	const auto Append = [&Buffer](const void* Data, size_t Size) { Buffer.Append(TArray<uint8>(static_cast<const uint8*>(Data), static_cast<int32>(Size))); };
	const uint16 Indices[4] = {0, 1, 2, 0};
	Append(Positions, sizeof(Positions));
	Append(UVs, sizeof(UVs));
	Append(Indices, sizeof(Indices));
	const std::string Data = std::string("data:application/octet-stream;base64,") + *FBase64::Encode(Buffer);
	char Json[4096];
	std::snprintf(Json, sizeof(Json), R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [%g, %g, %g]}],
  "meshes": [{"name": "Wedge", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
  "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [%g, %g, %g, %g]}}],
  "buffers": [{"byteLength": %d, "uri": "%s"}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 24},
    {"buffer": 0, "byteOffset": 60, "byteLength": 6}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 2, 3]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ]
})",
		Translation[0], Translation[1], Translation[2], BaseColour[0], BaseColour[1], BaseColour[2], BaseColour[3], Buffer.Num(), Data.c_str());
	return Json;
}

// A quad in material Red and a triangle in material Blue, whose picture is a file beside it.
const char* const TwoMaterialObj = R"(mtllib two.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 2
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl Red
f 1/1 2/2 3/3 4/4
usemtl Blue
f 1/1 2/2 5/4
)";
const char* const TwoMaterialMtl = R"(newmtl Red
Kd 1 0 0
newmtl Blue
Kd 0 0 1
map_Kd blue.png
)";
const char* const BluePicture = "\x89PNG\r\n\x1a\nnot decoded, kept";

class MeshImportTest : public FMountedProjectTest
{
protected:
	static TArray<UObject*> Import(const FString& File)
	{
		UAutomatedAssetImportData* Data = NewObject<UAutomatedAssetImportData>(GetTransientPackage());
		Data->Filenames = {File};
		Data->DestinationPath = "/Game/Meshes";
		return IAssetTools::Get().ImportAssetsAutomated(Data);
	}

	template <typename T>
	static TArray<T*> OfClass(const TArray<UObject*>& Objects)
	{
		TArray<T*> Found;
		for (UObject* Object : Objects)
		{
			if (T* Typed = Cast<T>(Object))
			{
				Found.Add(Typed);
			}
		}
		return Found;
	}

	FString WriteTwoMaterialObj(const char* Name = "Two.obj") const
	{
		Files.WriteFile("two.mtl", TwoMaterialMtl);
		Files.WriteFile("blue.png", BluePicture);
		return Files.WriteFile(Name, TwoMaterialObj);
	}

	FTempDirectory Files;
};

const UMaterial* FindSlot(const UStaticMesh* Mesh, const char* Name, int32& OutIndex)
{
	for (OutIndex = 0; OutIndex < Mesh->StaticMaterials.Num(); ++OutIndex)
	{
		if (Mesh->StaticMaterials[OutIndex].MaterialSlotName == FName(Name))
		{
			return Cast<UMaterial>(Mesh->StaticMaterials[OutIndex].MaterialInterface);
		}
	}
	return nullptr;
}

int32 CountTrianglesOfSlot(const UStaticMesh* Mesh, int32 Slot)
{
	int32 Count = 0;
	for (const FStaticMeshSection& Section : Mesh->GetSections())
	{
		Count += Section.MaterialIndex == Slot ? Section.NumTriangles : 0;
	}
	return Count;
}

FVector Corner(const UStaticMesh* Mesh, int32 Triangle, int32 Index)
{
	return FVector(Mesh->GetPositions()[static_cast<int32>(Mesh->GetIndices()[Triangle * 3 + Index])]);
}
} // namespace

// Two materials of an OBJ become two slots with a material asset each, the quad two triangles of
// the first and the triangle one of the second; the second's picture a texture with the file's
// bytes. Every asset the import made comes back from it.
TEST_F(MeshImportTest, AnObjWithTwoMaterialsBecomesAMeshWithTwoSlots)
{
	const TArray<UObject*> Imported = Import(WriteTwoMaterialObj());
	ASSERT_FALSE(Imported.IsEmpty());
	UStaticMesh* Mesh = Cast<UStaticMesh>(Imported[0]);
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetPathName(), "/Game/Meshes/Two.Two");
	EXPECT_EQ(Mesh->GetNumTriangles(), 3);
	EXPECT_EQ(Mesh->GetNumVertices(), 7) << "each material's vertices joined where they are the same";
	// One metre in the file is 100 cm; the file's z (up to 2) is the engine's Y.
	EXPECT_EQ(Mesh->GetBoundingBox().Min, FVector(0, 0, 0));
	EXPECT_EQ(Mesh->GetBoundingBox().Max, FVector(100, 200, 100));

	ASSERT_EQ(Mesh->StaticMaterials.Num(), 2);
	int32 RedSlot = 0;
	int32 BlueSlot = 0;
	const UMaterial* Red = FindSlot(Mesh, "Red", RedSlot);
	const UMaterial* Blue = FindSlot(Mesh, "Blue", BlueSlot);
	ASSERT_TRUE(Red && Blue);
	EXPECT_EQ(Red->BaseColor, FLinearColor(1, 0, 0, 1));
	EXPECT_EQ(Blue->BaseColor, FLinearColor(0, 0, 1, 1));
	EXPECT_EQ(CountTrianglesOfSlot(Mesh, RedSlot), 2);
	EXPECT_EQ(CountTrianglesOfSlot(Mesh, BlueSlot), 1);
	EXPECT_EQ(Red->BaseColorTexture, nullptr);
	const UTexture2D* Picture = Cast<UTexture2D>(Blue->BaseColorTexture);
	ASSERT_NE(Picture, nullptr);
	EXPECT_EQ(Picture->GetPathName(), "/Game/Meshes/blue.blue");
	EXPECT_EQ(Picture->SourceFormat, "png");
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Picture->Source.GetData()), Picture->Source.Num()), BluePicture);

	EXPECT_EQ(Imported.Num(), 4);
	EXPECT_EQ(OfClass<UMaterial>(Imported).Num(), 2);
	EXPECT_EQ(OfClass<UTexture2D>(Imported).Num(), 1);
	EXPECT_TRUE(Imported.Contains(const_cast<UMaterial*>(Red)) && Imported.Contains(const_cast<UMaterial*>(Blue)));
	EXPECT_TRUE(Imported.Contains(const_cast<UTexture2D*>(Picture)));
	for (const UObject* Object : Imported)
	{
		EXPECT_TRUE(Object->GetPackage()->IsDirty()) << *Object->GetPathName();
	}
}

// The engine's frame: the file's (x, y, z) in metres is (x, z, y) in centimetres, the node's
// translation applied, and the mirrored triangle turned round so that it faces where it faced.
TEST_F(MeshImportTest, AGltfTriangleIsTurnedIntoTheEnginesFrame)
{
	const float Positions[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
	const float UVs[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.25f};
	const FString File = Files.WriteFile("Wedge.gltf", MakeTriangleGltf(Positions, UVs, {0, 0, 1}, {0.2f, 0.4f, 0.6f, 1.0f}));
	const TArray<UObject*> Imported = Import(File);
	ASSERT_FALSE(Imported.IsEmpty());
	const UStaticMesh* Mesh = Cast<UStaticMesh>(Imported[0]);
	ASSERT_NE(Mesh, nullptr);
	ASSERT_EQ(Mesh->GetNumTriangles(), 1);
	ASSERT_EQ(Mesh->GetNumVertices(), 3);

	const FVector A(100, 100, 0);
	const FVector B(0, 100, 200);
	const FVector C(0, 400, 0);
	const FVector Stored[3] = {Corner(Mesh, 0, 0), Corner(Mesh, 0, 1), Corner(Mesh, 0, 2)};
	// The file's corners A, B, C in the other order, starting anywhere.
	int32 Start = 0;
	while (Start < 3 && !Stored[Start].Equals(A, 1e-4))
	{
		++Start;
	}
	ASSERT_LT(Start, 3) << *Stored[0].ToString();
	EXPECT_TRUE(Stored[(Start + 1) % 3].Equals(C, 1e-4)) << *Stored[(Start + 1) % 3].ToString();
	EXPECT_TRUE(Stored[(Start + 2) % 3].Equals(B, 1e-4)) << *Stored[(Start + 2) % 3].ToString();

	// The file's face normal (6, 3, 2) / 7 is (6, 2, 3) / 7 here; the stored corners face it.
	const FVector Facing(6.0 / 7, 2.0 / 7, 3.0 / 7);
	const FVector FrontOfCorners = ((Stored[1] - Stored[0]) ^ (Stored[2] - Stored[0])).GetSafeNormal();
	EXPECT_TRUE(FrontOfCorners.Equals(Facing, 1e-5)) << *FrontOfCorners.ToString();
	for (const FVector3f& Normal : Mesh->GetNormals())
	{
		EXPECT_TRUE(FVector(Normal).Equals(Facing, 1e-5)) << *FVector(Normal).ToString();
	}
	EXPECT_TRUE(Mesh->GetBoundingBox().Min.Equals(FVector(0, 100, 0), 1e-4));
	EXPECT_TRUE(Mesh->GetBoundingBox().Max.Equals(FVector(100, 400, 200), 1e-4));

	// Texture coordinates from the top left, as glTF writes them: the corner at C has (0, 0.25).
	ASSERT_EQ(Mesh->GetUVs().Num(), 3);
	const int32 CIndex = static_cast<int32>(Mesh->GetIndices()[(Start + 1) % 3]);
	EXPECT_NEAR(Mesh->GetUVs()[CIndex].X, 0.0f, 1e-6f);
	EXPECT_NEAR(Mesh->GetUVs()[CIndex].Y, 0.25f, 1e-6f);

	ASSERT_EQ(Mesh->StaticMaterials.Num(), 1);
	const UMaterial* Paint = Cast<UMaterial>(Mesh->StaticMaterials[0].MaterialInterface);
	ASSERT_NE(Paint, nullptr);
	EXPECT_EQ(Paint->GetName(), "Paint");
	EXPECT_EQ(Paint->BaseColor, FLinearColor(0.2f, 0.4f, 0.6f, 1.0f));
}

// Saved and loaded again, the mesh is what was imported, number for number, with its materials
// and their picture.
TEST_F(MeshImportTest, ASavedMeshLoadsAsItWasImported)
{
	const TArray<UObject*> Imported = Import(WriteTwoMaterialObj());
	ASSERT_FALSE(Imported.IsEmpty());
	const UStaticMesh* Before = Cast<UStaticMesh>(Imported[0]);
	ASSERT_NE(Before, nullptr);
	const TArray<FVector3f> Positions = Before->GetPositions();
	const TArray<FVector3f> Normals = Before->GetNormals();
	const TArray<FVector2f> UVs = Before->GetUVs();
	const TArray<uint32> Indices = Before->GetIndices();
	const FBox Bounds = Before->GetBoundingBox();
	const int32 Sections = Before->GetSections().Num();
	ASSERT_FALSE(UVs.IsEmpty());
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetGameAssets();

	const UStaticMesh* After = LoadObject<UStaticMesh>(nullptr, "/Game/Meshes/Two.Two");
	ASSERT_NE(After, nullptr);
	EXPECT_EQ(After->GetPositions(), Positions);
	EXPECT_EQ(After->GetNormals(), Normals);
	EXPECT_EQ(After->GetUVs(), UVs);
	EXPECT_EQ(After->GetIndices(), Indices);
	EXPECT_EQ(After->GetBoundingBox(), Bounds);
	EXPECT_EQ(After->GetSections().Num(), Sections);
	int32 Slot = 0;
	const UMaterial* Blue = FindSlot(After, "Blue", Slot);
	ASSERT_NE(Blue, nullptr);
	EXPECT_EQ(Blue->BaseColor, FLinearColor(0, 0, 1, 1));
	const UTexture2D* Picture = Cast<UTexture2D>(Blue->BaseColorTexture);
	ASSERT_NE(Picture, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Picture->Source.GetData()), Picture->Source.Num()), BluePicture);
}

// A file that is no mesh, or whose mesh has no triangle, is refused with a message naming the
// file, and nothing of it is left: no mesh, no material, no package.
TEST_F(MeshImportTest, DamagedFilesAreRefusedByNameAndLeaveNoAsset)
{
	struct FCase
	{
		const char* File;
		std::string Bytes;
	};
	const FCase Cases[] = {
		{"Empty.obj", ""},
		{"Noise.glb", std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12) + "garbage"},
		{"Cut.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {"POSITION": 7}}]}]})"},
		{"Points.ply", "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\nproperty float z\nend_header\n0 0 0\n1 1 1\n"},
		{"Words.stl", "solid x\nfacet normal nonsense\n"},
		{"Lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n"},
	};
	for (const FCase& Case : Cases)
	{
		const FString File = Files.WriteFile(Case.File, Case.Bytes);
		FLogCapture Log;
		EXPECT_TRUE(Import(File).IsEmpty()) << Case.File;
		bool bNamed = false;
		for (const FLogCapture::FLine& Line : Log.Lines)
		{
			bNamed = bNamed || (Line.Verbosity == ELogVerbosity::Error && Line.Message.find(*File) != std::string::npos);
		}
		EXPECT_TRUE(bNamed) << Case.File;
	}
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		EXPECT_FALSE(Package->GetName().StartsWith("/Game/")) << *Package->GetName();
	}
	EXPECT_FALSE(std::filesystem::exists(Project.Path() / "Content" / "Meshes"));
}

// A name the file gives that is taken already, or that no asset can have, still gives an asset of
// its own: nothing that exists is replaced.
TEST_F(MeshImportTest, MaterialNamesThatAreTakenOrInvalidGetNamesOfTheirOwn)
{
	Files.WriteFile("two.mtl", "newmtl Two\nKd 1 1 0\nnewmtl Red:Dark\nKd 0 1 1\n");
	const FString File = Files.WriteFile("Two.obj", "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Two\nf 1 2 3\nusemtl Red:Dark\nf 1 3 2\n");
	const TArray<UObject*> Imported = Import(File);
	ASSERT_FALSE(Imported.IsEmpty());
	TArray<FString> Names;
	for (const UMaterial* Material : OfClass<UMaterial>(Imported))
	{
		Names.Add(Material->GetPathName());
	}
	EXPECT_EQ(Names.Num(), 2);
	EXPECT_TRUE(Names.Contains("/Game/Meshes/Two_1.Two_1")) << "the mesh is Two already";
	EXPECT_TRUE(Names.Contains("/Game/Meshes/Red_Dark.Red_Dark")) << "':' is no character of a name";
}

namespace
{
// A scene put together as an importer might hand it over, faults included.
struct FSceneCase
{
	const char* What;
	TArray<aiVector3D> Vertices;
	TArray<TArray<unsigned int>> Faces;
	unsigned int MaterialIndex;
	unsigned int NumMaterials;
	bool bConverts;
	int32 Triangles;
	int32 JoinedVertices;
	int32 Slots;
};

aiScene* MakeScene(const FSceneCase& Case)
{
	aiScene* Scene = new aiScene();
	Scene->mNumMeshes = 1;
	Scene->mMeshes = new aiMesh*[1];
	aiMesh* Mesh = Scene->mMeshes[0] = new aiMesh();
	Mesh->mNumVertices = static_cast<unsigned int>(Case.Vertices.Num());
	Mesh->mVertices = Case.Vertices.IsEmpty() ? nullptr : new aiVector3D[Case.Vertices.Num()];
	std::copy(Case.Vertices.begin(), Case.Vertices.end(), Mesh->mVertices);
	Mesh->mNumFaces = static_cast<unsigned int>(Case.Faces.Num());
	Mesh->mFaces = Case.Faces.IsEmpty() ? nullptr : new aiFace[Case.Faces.Num()];
	for (int32 Index = 0; Index < Case.Faces.Num(); ++Index)
	{
		Mesh->mFaces[Index].mNumIndices = static_cast<unsigned int>(Case.Faces[Index].Num());
		Mesh->mFaces[Index].mIndices = new unsigned int[Case.Faces[Index].Num()];
		std::copy(Case.Faces[Index].begin(), Case.Faces[Index].end(), Mesh->mFaces[Index].mIndices);
	}
	Mesh->mMaterialIndex = Case.MaterialIndex;
	Scene->mNumMaterials = Case.NumMaterials;
	Scene->mMaterials = Case.NumMaterials ? new aiMaterial*[Case.NumMaterials] : nullptr;
	for (unsigned int Index = 0; Index < Case.NumMaterials; ++Index)
	{
		Scene->mMaterials[Index] = new aiMaterial();
	}
	return Scene;
}
} // namespace

// What the conversion takes from assimp is checked, not trusted: faces that are no triangles,
// indices out of range and vertices at no finite place are left out, a mesh naming no material
// gets a slot of its own, and a scene without triangles converts to nothing. Vertices a mesh
// repeats exactly are joined.
TEST(MeshImportConversionTest, FaultyScenesConvertToWholeGeometryOrNothing)
{
	const aiVector3D O(0, 0, 0);
	const aiVector3D X(1, 0, 0);
	const aiVector3D Y(0, 1, 0);
	const aiVector3D Bad(NaN, 0, 0);
	const aiVector3D Far(std::numeric_limits<float>::infinity(), 0, 0);
	const FSceneCase Cases[] = {
		{"a sound triangle", {O, X, Y}, {{0, 1, 2}}, 0, 1, true, 1, 3, 1},
		{"repeated vertices are one", {O, X, Y, X, O}, {{0, 1, 2}, {3, 4, 2}}, 0, 1, true, 2, 3, 1},
		{"no faces", {O, X, Y}, {}, 0, 1, false, 0, 0, 0},
		{"no vertices", {}, {{0, 1, 2}}, 0, 1, false, 0, 0, 0},
		{"an index out of range", {O, X, Y}, {{0, 1, 2}, {0, 1, 3}}, 0, 1, true, 1, 3, 1},
		{"only out of range", {O, X, Y}, {{0, 1, 4000000000u}}, 0, 1, false, 0, 0, 0},
		{"a NaN vertex", {O, X, Y, Bad}, {{0, 1, 2}, {1, 2, 3}}, 0, 1, true, 1, 3, 1},
		{"an infinite vertex", {O, X, Y, Far}, {{3, 1, 2}, {0, 1, 2}}, 0, 1, true, 1, 3, 1},
		{"a quad and a line", {O, X, Y, Bad}, {{0, 1, 2, 3}, {0, 1}, {2, 1, 0}}, 0, 1, true, 1, 3, 1},
		{"no materials", {O, X, Y}, {{0, 1, 2}}, 0, 0, true, 1, 3, 1},
		{"a material that is not there", {O, X, Y}, {{0, 1, 2}}, 5, 2, true, 1, 3, 3},
	};
	for (const FSceneCase& Case : Cases)
	{
		const std::unique_ptr<aiScene> Scene(MakeScene(Case));
		FImportedMesh Mesh;
		FString Error;
		ASSERT_EQ(MeshImport::ConvertScene(*Scene, "", Mesh, Error), Case.bConverts) << Case.What << ": " << *Error;
		if (!Case.bConverts)
		{
			EXPECT_FALSE(Error.IsEmpty()) << Case.What;
			continue;
		}
		EXPECT_EQ(Mesh.Indices.Num(), Case.Triangles * 3) << Case.What;
		EXPECT_EQ(Mesh.Positions.Num(), Case.JoinedVertices) << Case.What;
		EXPECT_EQ(Mesh.Materials.Num(), Case.Slots) << Case.What;
		UStaticMesh* Asset = NewObject<UStaticMesh>(GetTransientPackage());
		Asset->StaticMaterials.SetNum(Mesh.Materials.Num());
		EXPECT_EQ(Asset->SetGeometry(Mesh.Positions, Mesh.Normals, Mesh.UVs, Mesh.Indices, Mesh.Sections), FString()) << Case.What;
		Asset->MarkAsGarbage();
	}
}
