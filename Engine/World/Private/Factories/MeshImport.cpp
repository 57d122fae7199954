#include "Factories/MeshImport.h"

#include "Engine/Texture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <bit>
#include <limits>
#include <vector>

namespace
{
// The largest vertex or index count a mesh's arrays hold.
constexpr int64 MaxCount = std::numeric_limits<int32>::max();

// assimp hands scenes over right-handed with +Y up, in the file's units. The engine is left-handed
// with +Z up, in centimetres: a file's (x, y, z) becomes (x, z, y) times the scale, a mirror image,
// so each triangle's corners are taken in the other order to keep it facing the same way. The
// scale is the number of centimetres in one unit of the file: FBX files state it; every other
// format is taken in metres (glTF and COLLADA say so, and assimp converts COLLADA's own units).
// Texture coordinates run up from the picture's bottom in assimp and down from its top in the
// engine.
struct FFrameConversion
{
	float Scale = 100.0f;

	FVector3f Position(const aiVector3D& V) const { return FVector3f(V.x * Scale, V.z * Scale, V.y * Scale); }
	static FVector3f Direction(const aiVector3D& V) { return FVector3f(V.x, V.z, V.y); }
	static FVector2f TextureCoordinate(const aiVector3D& V) { return FVector2f(V.x, 1.0f - V.y); }
};

bool IsFinite(const aiVector3D& V)
{
	return FMath::IsFinite(V.x) && FMath::IsFinite(V.y) && FMath::IsFinite(V.z);
}

float GetCentimetresPerUnit(const aiScene& Scene)
{
	constexpr float CentimetresPerMetre = 100.0f;
	// FBX files state how many centimetres one of their units is; assimp passes that on.
	float FbxUnit = 0.0f;
	if (!Scene.mMetaData || !Scene.mMetaData->Get("UnitScaleFactor", FbxUnit))
	{
		return CentimetresPerMetre;
	}
	return FMath::IsFinite(FbxUnit) && FbxUnit > 0.0f ? FbxUnit : 1.0f;
}

bool IsUsable(const aiMesh* Mesh)
{
	return Mesh && Mesh->mVertices && Mesh->mFaces && Mesh->mNumVertices > 0 && Mesh->mNumFaces > 0;
}

FImportedTexture ReadPictureFile(const FString& Path, const FString& SourceFilename, FString& OutProblem)
{
	FImportedTexture Texture;
	const FString Relative = Path.Replace("\\", "/");
	const FString Resolved = FPaths::IsRelative(Relative) ? FPaths::Combine(FPaths::GetPath(SourceFilename), Relative) : Relative;
	if (!FFileHelper::LoadFileToArray(Texture.Source, *Resolved))
	{
		OutProblem = FFileHelper::GetLoadProblem(*Resolved);
		return Texture;
	}
	Texture.Name = FPaths::GetBaseFilename(Resolved);
	Texture.SourceFormat = FPaths::GetExtension(Resolved).ToLower();
	return Texture;
}

FImportedTexture CopyEmbeddedPicture(const aiTexture& Embedded)
{
	FImportedTexture Texture;
	Texture.Name = FPaths::GetBaseFilename(FString(Embedded.mFilename.C_Str()).Replace("\\", "/"));
	if (!Embedded.pcData)
	{
		return Texture;
	}
	if (Embedded.mHeight == 0)
	{
		// A whole image file, mWidth bytes of it.
		const int64 Size = FMath::Min<int64>(Embedded.mWidth, MaxCount);
		Texture.Source = TArray<uint8>(reinterpret_cast<const uint8*>(Embedded.pcData), static_cast<int32>(Size));
		Texture.SourceFormat = FString(Embedded.achFormatHint).ToLower();
		return Texture;
	}
	const int64 Bytes = static_cast<int64>(Embedded.mWidth) * Embedded.mHeight * sizeof(aiTexel);
	if (Bytes > MaxCount)
	{
		return Texture;
	}
	Texture.Source = TArray<uint8>(reinterpret_cast<const uint8*>(Embedded.pcData), static_cast<int32>(Bytes));
	Texture.SourceFormat = UTexture2D::RawPixelsFormat;
	Texture.SizeX = static_cast<int32>(Embedded.mWidth);
	Texture.SizeY = static_cast<int32>(Embedded.mHeight);
	return Texture;
}

// Adds a mesh's vertices to the imported ones, once each: a vertex the mesh repeats exactly (same
// place, normal and texture coordinates) is the one added first. Done here rather than by assimp,
// whose joining step compares within a tolerance and takes many times as long as reading the file.
class FVertexWelder
{
public:
	FVertexWelder(FImportedMesh& InOut, bool bInWithUVs, unsigned int NumVertices) : Out(InOut), bWithUVs(bInWithUVs)
	{
		uint32 Size = 16;
		while (Size < 2u * NumVertices)
		{
			Size *= 2;
		}
		Slots.assign(Size, Empty);
	}

	// The index of the vertex among the imported ones.
	uint32 Add(const FVector3f& Position, const FVector3f& Normal, const FVector2f& UV)
	{
		const uint32 Mask = static_cast<uint32>(Slots.size()) - 1;
		for (uint32 Slot = Hash(Position, Normal, UV) & Mask;; Slot = (Slot + 1) & Mask)
		{
			const uint32 Index = Slots[Slot];
			if (Index == Empty)
			{
				Slots[Slot] = static_cast<uint32>(Out.Positions.Num());
				Out.Positions.Add(Position);
				Out.Normals.Add(Normal);
				if (bWithUVs)
				{
					Out.UVs.Add(UV);
				}
				return Slots[Slot];
			}
			const int32 Existing = static_cast<int32>(Index);
			if (Out.Positions[Existing] == Position && Out.Normals[Existing] == Normal && (!bWithUVs || Out.UVs[Existing] == UV))
			{
				return Index;
			}
		}
	}

private:
	static constexpr uint32 Empty = std::numeric_limits<uint32>::max();

	static uint32 Hash(const FVector3f& Position, const FVector3f& Normal, const FVector2f& UV)
	{
		const float Values[] = {Position.X, Position.Y, Position.Z, Normal.X, Normal.Y, Normal.Z, UV.X, UV.Y};
		uint64 Hash = 0xcbf29ce484222325ull;
		for (const float Value : Values)
		{
			Hash = (Hash ^ std::bit_cast<uint32>(Value)) * 0x100000001b3ull;
			Hash ^= Hash >> 29;
		}
		return static_cast<uint32>(Hash ^ (Hash >> 32));
	}

	FImportedMesh& Out;
	bool bWithUVs;
	std::vector<uint32> Slots;
};

class FSceneConverter
{
public:
	FSceneConverter(const aiScene& InScene, const FString& InSourceFilename, FImportedMesh& InOut)
		: Scene(InScene), SourceFilename(InSourceFilename), Out(InOut)
	{
		Frame.Scale = GetCentimetresPerUnit(Scene);
	}

	bool Convert(FString& OutError)
	{
		if (!Scene.mMeshes || Scene.mNumMeshes == 0)
		{
			OutError = "it holds no mesh";
			return false;
		}
		if (!Reserve(OutError))
		{
			return false;
		}
		ConvertMaterials();
		const bool bWithUVs = AnyMeshHasUVs();
		for (unsigned int Index = 0; Index < Scene.mNumMeshes; ++Index)
		{
			if (IsUsable(Scene.mMeshes[Index]))
			{
				ConvertMesh(*Scene.mMeshes[Index], bWithUVs);
			}
		}
		if (DroppedTriangles > 0)
		{
			Out.Warnings.Add(FString::Printf("%lld faces were left out: they are no triangles, name vertices that do not exist, or lie at no finite place",
				static_cast<long long>(DroppedTriangles)));
		}
		if (Out.Indices.IsEmpty())
		{
			OutError = "it holds no triangles";
			return false;
		}
		return true;
	}

private:
	bool Reserve(FString& OutError)
	{
		int64 Vertices = 0;
		int64 Faces = 0;
		for (unsigned int Index = 0; Index < Scene.mNumMeshes; ++Index)
		{
			if (IsUsable(Scene.mMeshes[Index]))
			{
				Vertices += Scene.mMeshes[Index]->mNumVertices;
				Faces += Scene.mMeshes[Index]->mNumFaces;
			}
		}
		if (Vertices > MaxCount || Faces * 3 > MaxCount)
		{
			OutError = FString::Printf("it holds %lld vertices and %lld faces, more than a mesh holds", static_cast<long long>(Vertices), static_cast<long long>(Faces));
			return false;
		}
		Out.Positions.Reserve(static_cast<int32>(Vertices));
		Out.Normals.Reserve(static_cast<int32>(Vertices));
		Out.Indices.Reserve(static_cast<int32>(Faces * 3));
		return true;
	}

	bool AnyMeshHasUVs() const
	{
		for (unsigned int Index = 0; Index < Scene.mNumMeshes; ++Index)
		{
			if (IsUsable(Scene.mMeshes[Index]) && Scene.mMeshes[Index]->mTextureCoords[0])
			{
				return true;
			}
		}
		return false;
	}

	// One slot per material of the scene, and one more for meshes that name none of them.
	void ConvertMaterials()
	{
		for (unsigned int Index = 0; Scene.mMaterials && Index < Scene.mNumMaterials; ++Index)
		{
			Out.Materials.Add(Scene.mMaterials[Index] ? ConvertMaterial(*Scene.mMaterials[Index]) : FImportedMaterial());
		}
	}

	int32 GetSlot(unsigned int MaterialIndex)
	{
		if (MaterialIndex < static_cast<unsigned int>(Out.Materials.Num()) && MaterialIndex < Scene.mNumMaterials)
		{
			return static_cast<int32>(MaterialIndex);
		}
		if (FallbackSlot == INDEX_NONE)
		{
			FallbackSlot = Out.Materials.Num();
			Out.Materials.Add(FImportedMaterial());
		}
		return FallbackSlot;
	}

	FImportedMaterial ConvertMaterial(const aiMaterial& Material)
	{
		FImportedMaterial Result;
		aiString Name;
		if (Material.Get(AI_MATKEY_NAME, Name) == aiReturn_SUCCESS)
		{
			Result.Name = FString(Name.C_Str());
		}
		aiColor4D Colour;
		if (Material.Get(AI_MATKEY_BASE_COLOR, Colour) == aiReturn_SUCCESS || Material.Get(AI_MATKEY_COLOR_DIFFUSE, Colour) == aiReturn_SUCCESS)
		{
			const FLinearColor Read(Colour.r, Colour.g, Colour.b, Colour.a);
			const bool bFinite = FMath::IsFinite(Read.R) && FMath::IsFinite(Read.G) && FMath::IsFinite(Read.B) && FMath::IsFinite(Read.A);
			Result.BaseColor = bFinite ? Read : FLinearColor::White;
		}
		aiString TexturePath;
		if (Material.GetTexture(aiTextureType_BASE_COLOR, 0, &TexturePath) == aiReturn_SUCCESS
			|| Material.GetTexture(aiTextureType_DIFFUSE, 0, &TexturePath) == aiReturn_SUCCESS)
		{
			Result.BaseColorTexture = FindOrAddTexture(FString(TexturePath.C_Str()), Result.Name);
		}
		return Result;
	}

	// A picture several materials share becomes one texture.
	int32 FindOrAddTexture(const FString& Path, const FString& MaterialName)
	{
		if (const int32* Found = TextureByPath.Find(Path))
		{
			return *Found;
		}
		FImportedTexture Texture;
		if (const aiTexture* Embedded = Scene.GetEmbeddedTexture(*Path))
		{
			Texture = CopyEmbeddedPicture(*Embedded);
		}
		else
		{
			FString Problem;
			Texture = ReadPictureFile(Path, SourceFilename, Problem);
			if (!Problem.IsEmpty())
			{
				Out.Warnings.Add(FString::Printf("the picture '%s' of material '%s' cannot be read: %s", *Path, *MaterialName, *Problem));
			}
		}
		const int32 Index = Texture.Source.IsEmpty() ? INDEX_NONE : Out.Textures.Add(std::move(Texture));
		TextureByPath.Add(Path, Index);
		return Index;
	}

	void ConvertMesh(const aiMesh& Mesh, bool bWithUVs)
	{
		// Where each of the mesh's vertices went; vertices at no finite place go nowhere.
		constexpr uint32 Dropped = std::numeric_limits<uint32>::max();
		TArray<uint32> NewIndex;
		NewIndex.SetNum(static_cast<int32>(Mesh.mNumVertices));
		const aiVector3D* UVs = Mesh.mTextureCoords[0];
		FVertexWelder Welder(Out, bWithUVs, Mesh.mNumVertices);
		for (unsigned int Vertex = 0; Vertex < Mesh.mNumVertices; ++Vertex)
		{
			if (!IsFinite(Mesh.mVertices[Vertex]))
			{
				NewIndex[Vertex] = Dropped;
				continue;
			}
			const bool bNormal = Mesh.mNormals && IsFinite(Mesh.mNormals[Vertex]);
			const bool bUV = bWithUVs && UVs && IsFinite(UVs[Vertex]);
			NewIndex[Vertex] = Welder.Add(Frame.Position(Mesh.mVertices[Vertex]), bNormal ? FFrameConversion::Direction(Mesh.mNormals[Vertex]) : FVector3f(),
				bUV ? FFrameConversion::TextureCoordinate(UVs[Vertex]) : FVector2f());
		}

		const int32 FirstTriangle = Out.Indices.Num() / 3;
		for (unsigned int FaceIndex = 0; FaceIndex < Mesh.mNumFaces; ++FaceIndex)
		{
			const aiFace& Face = Mesh.mFaces[FaceIndex];
			if (Face.mNumIndices != 3 || !Face.mIndices)
			{
				++DroppedTriangles;
				continue;
			}
			uint32 Corners[3];
			bool bWhole = true;
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const unsigned int Original = Face.mIndices[Corner];
				Corners[Corner] = Original < Mesh.mNumVertices ? NewIndex[static_cast<int32>(Original)] : Dropped;
				bWhole = bWhole && Corners[Corner] != Dropped;
			}
			if (!bWhole)
			{
				++DroppedTriangles;
				continue;
			}
			Out.Indices.Add(Corners[0]);
			Out.Indices.Add(Corners[2]);
			Out.Indices.Add(Corners[1]);
		}
		const int32 NumTriangles = Out.Indices.Num() / 3 - FirstTriangle;
		if (NumTriangles > 0)
		{
			Out.Sections.Add({GetSlot(Mesh.mMaterialIndex), FirstTriangle, NumTriangles});
		}
	}

	const aiScene& Scene;
	const FString& SourceFilename;
	FImportedMesh& Out;
	FFrameConversion Frame;
	int32 FallbackSlot = INDEX_NONE;
	int64 DroppedTriangles = 0;
	TMap<FString, int32> TextureByPath;
};
} // namespace

namespace MeshImport
{
void ConfigureImporter(Assimp::Importer& Importer)
{
	Importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
}

unsigned int GetPostProcessSteps()
{
	return aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_SortByPType | aiProcess_GenNormals | aiProcess_RemoveRedundantMaterials;
}

bool ConvertScene(const aiScene& Scene, const FString& SourceFilename, FImportedMesh& Out, FString& OutError)
{
	Out = FImportedMesh();
	FSceneConverter Converter(Scene, SourceFilename, Out);
	if (!Converter.Convert(OutError))
	{
		Out = FImportedMesh();
		return false;
	}
	return true;
}

bool ReadFile(const FString& Filename, FImportedMesh& Out, FString& OutError)
{
	Assimp::Importer Importer;
	ConfigureImporter(Importer);
	const aiScene* Scene = Importer.ReadFile(*Filename, GetPostProcessSteps());
	if (!Scene)
	{
		OutError = FString::Printf("it cannot be read as a mesh: %s", Importer.GetErrorString());
		return false;
	}
	return ConvertScene(*Scene, Filename, Out, OutError);
}
} // namespace MeshImport
