#pragma once

#include "Engine/StaticMesh.h"

struct aiScene;
namespace Assimp
{
class Importer;
}

// A picture that a material of a mesh file refers to.
struct FImportedTexture
{
	// The picture file's base name; empty for a picture inside the mesh file that has none.
	FString Name;
	// As UTexture2D keeps it: the image file's bytes, or raw pixels.
	TArray<uint8> Source;
	FString SourceFormat;
	int32 SizeX = 0;
	int32 SizeY = 0;
};

struct FImportedMaterial
{
	// As the file names it; may be empty.
	FString Name;
	FLinearColor BaseColor = FLinearColor::White;
	// Into FImportedMesh::Textures, or INDEX_NONE.
	int32 BaseColorTexture = INDEX_NONE;
};

// What a mesh file holds, converted into the engine's frame and checked, before any object is made
// of it: the arguments of UStaticMesh::SetGeometry, one material per slot, and their pictures.
struct FImportedMesh
{
	TArray<FVector3f> Positions;
	TArray<FVector3f> Normals;
	TArray<FVector2f> UVs;
	TArray<uint32> Indices;
	TArray<FStaticMeshSection> Sections;
	TArray<FImportedMaterial> Materials;
	TArray<FImportedTexture> Textures;
	// What was left out (a picture that cannot be read, triangles at no finite place), for the user.
	TArray<FString> Warnings;
};

// Mesh files (OBJ, FBX, glTF, COLLADA, STL, PLY, 3DS) read through assimp.
namespace MeshImport
{
// Sets the importer up as the mesh import reads files: triangles only, points and lines dropped.
void ConfigureImporter(Assimp::Importer& Importer);
// The assimp post-processing steps the conversion expects: triangulated, node transforms applied
// to the vertices, normals made where the file has none. The conversion joins identical vertices.
unsigned int GetPostProcessSteps();

// Converts a scene that an importer configured as above has read, each mesh's identical vertices
// joined into one. Nothing the scene holds is trusted: faces that are not triangles, indices out of
// range and vertices at no finite position are left out. False, with the reason, when no triangle
// is left or there are more than a mesh holds. Pictures that materials refer to by file are read
// relative to SourceFilename's folder.
bool ConvertScene(const aiScene& Scene, const FString& SourceFilename, FImportedMesh& Out, FString& OutError);

// Reads and converts a mesh file; false with the reason when it cannot be read.
bool ReadFile(const FString& Filename, FImportedMesh& Out, FString& OutError);
} // namespace MeshImport
