#pragma once

#include "Math/Box.h"
#include "Materials/MaterialInterface.h"

struct FStaticMaterial
{
	DECLARE_STRUCT(FStaticMaterial)

	UMaterialInterface* MaterialInterface = nullptr;
	FName MaterialSlotName;
};

// A run of consecutive triangles drawn with one material slot.
struct FStaticMeshSection
{
	DECLARE_STRUCT(FStaticMeshSection)

	int32 MaterialIndex = 0;
	int32 FirstTriangle = 0;
	int32 NumTriangles = 0;
};

// A mesh asset: its triangles, the sections that give each triangle its material slot, and the
// slots themselves.
//
// Geometry is in the engine's frame: centimetres, X forward, Y right, Z up (left-handed). Seen from
// the side a triangle faces, its corners run clockwise, so (B - A) ^ (C - A) points out of its front.
// Texture coordinates start at the top left of the picture.
class UStaticMesh : public UObject
{
	DECLARE_CLASS(UStaticMesh, UObject)

	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;

	int32 GetNumVertices() const { return Positions.Num(); }
	int32 GetNumTriangles() const { return Indices.Num() / 3; }
	const FBox& GetBoundingBox() const { return Bounds; }
	const TArray<FVector3f>& GetPositions() const { return Positions; }
	// One per vertex.
	const TArray<FVector3f>& GetNormals() const { return Normals; }
	// One per vertex, or none when the mesh has no texture coordinates.
	const TArray<FVector2f>& GetUVs() const { return UVs; }
	// Three vertex indices per triangle.
	const TArray<uint32>& GetIndices() const { return Indices; }
	const TArray<FStaticMeshSection>& GetSections() const { return Sections; }

	// Replaces the geometry; the bounds follow the positions. Empty when the geometry is whole
	// (every index names a vertex, one normal per vertex, UVs for every vertex or none, sections
	// inside the triangles and the material slots), else why it is not, and the mesh is left as it was.
	FString SetGeometry(TArray<FVector3f> InPositions, TArray<FVector3f> InNormals, TArray<FVector2f> InUVs, TArray<uint32> InIndices,
		TArray<FStaticMeshSection> InSections);

	// The geometry is saved as blocks of raw numbers after the tagged properties: a mesh has
	// millions of them, which would load slowly one tagged value at a time.
	void Serialize(FArchive& Ar) override;

	TArray<FStaticMaterial> StaticMaterials;

private:
	TArray<FVector3f> Positions;
	TArray<FVector3f> Normals;
	TArray<FVector2f> UVs;
	TArray<uint32> Indices;
	TArray<FStaticMeshSection> Sections;
	FBox Bounds;
};
