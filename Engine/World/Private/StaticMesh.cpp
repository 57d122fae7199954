/*
 * Keeps a static mesh's geometry and refuses it unless it can be drawn: SetGeometry checks new
 * arrays against the current material slots before moving them in, and Serialize reads or writes
 * the geometry as raw blocks after the tagged properties. Both paths run CheckGeometry, which
 * returns the first problem as text or an empty string, and both recompute Bounds from the
 * positions they keep.
 */
#include "Engine/StaticMesh.h"

#include "Serialization/Archive.h"

IMPLEMENT_STRUCT(FStaticMaterial)
{
	PROPERTY(MaterialInterface).Flags(CPF_Edit);
	PROPERTY(MaterialSlotName).Flags(CPF_Edit);
}

IMPLEMENT_STRUCT(FStaticMeshSection)
{
	PROPERTY(MaterialIndex).Flags(CPF_VisibleAnywhere);
	PROPERTY(FirstTriangle).Flags(CPF_VisibleAnywhere);
	PROPERTY(NumTriangles).Flags(CPF_VisibleAnywhere);
}

IMPLEMENT_CLASS(UStaticMesh)
{
	PROPERTY(StaticMaterials).Flags(CPF_Edit).Category("StaticMesh");
	PROPERTY(Sections).Flags(CPF_VisibleAnywhere).Category("StaticMesh");
}

namespace
{
// The version of the geometry blocks that follow the tagged properties.
constexpr uint32 GeometryVersion = 1;

// Writes or reads the count first, then one raw block; when SerializeCount fails the array is
// emptied and nothing more is transferred. Bytes are counted in 64 bits: 100 FVector3f of 12 bytes
// each give 1200.
template <typename T>
void SerializeBlock(FArchive& Ar, TArray<T>& Items)
{
	static_assert(std::is_trivially_copyable_v<T>);
	int32 Count = Items.Num();
	if (!Ar.SerializeCount(Count, sizeof(T)))
	{
		Items.Reset();
		return;
	}
	if (Ar.IsLoading())
	{
		Items.SetNum(Count);
	}
	Ar.Serialize(Items.GetData(), static_cast<int64>(Count) * sizeof(T));
}

bool IsFinite(const FVector3f& V)
{
	return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z);
}

FString CheckSections(const TArray<FStaticMeshSection>& Sections, int32 NumTriangles, int32 NumMaterials)
{
	for (int32 Index = 0; Index < Sections.Num(); ++Index)
	{
		const FStaticMeshSection& Section = Sections[Index];
		// Summed in 64 bits so a large start plus count cannot wrap. With 4 triangles, a section
		// from triangle 3 with 2 triangles ends at 5 and is rejected; one from triangle 2 ends at
		// 4 and passes.
		const int64 End = static_cast<int64>(Section.FirstTriangle) + Section.NumTriangles;
		if (Section.FirstTriangle < 0 || Section.NumTriangles < 0 || End > NumTriangles)
		{
			return FString::Printf("section %d covers triangles %d to %lld of %d", Index, Section.FirstTriangle, static_cast<long long>(End), NumTriangles);
		}
		if (Section.MaterialIndex < 0 || Section.MaterialIndex >= NumMaterials)
		{
			return FString::Printf("section %d uses material slot %d of %d", Index, Section.MaterialIndex, NumMaterials);
		}
	}
	return FString();
}

// Empty when the geometry can be drawn as it is, else why not.
FString CheckGeometry(const TArray<FVector3f>& Positions, const TArray<FVector3f>& Normals, const TArray<FVector2f>& UVs, const TArray<uint32>& Indices,
	const TArray<FStaticMeshSection>& Sections, int32 NumMaterials)
{
	// Normals must match the vertices one for one; texture coordinates may be absent, but if
	// present they must match too.
	if (Normals.Num() != Positions.Num() || (!UVs.IsEmpty() && UVs.Num() != Positions.Num()))
	{
		return FString::Printf("%d vertices have %d normals and %d texture coordinates", Positions.Num(), Normals.Num(), UVs.Num());
	}
	if (Indices.Num() % 3 != 0)
	{
		return FString::Printf("%d indices are no whole number of triangles", Indices.Num());
	}
	for (const FVector3f& Position : Positions)
	{
		if (!IsFinite(Position))
		{
			return "a vertex lies at no finite position";
		}
	}
	const uint32 NumVertices = static_cast<uint32>(Positions.Num());
	for (const uint32 Index : Indices)
	{
		if (Index >= NumVertices)
		{
			return FString::Printf("a triangle names vertex %u of %u", Index, NumVertices);
		}
	}
	// Sections count triangles, so 12 indices give 4.
	return CheckSections(Sections, Indices.Num() / 3, NumMaterials);
}

FBox ComputeBounds(const TArray<FVector3f>& Positions)
{
	FBox Bounds;
	for (const FVector3f& Position : Positions)
	{
		Bounds += FVector(Position);
	}
	return Bounds;
}
} // namespace

// Null for any index outside the slots, negative ones included.
UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface : nullptr;
}

// When a problem is found the old geometry stays and the reason is returned. Sections are checked
// against the slots present now, so the slots must be set before any geometry that uses them.
FString UStaticMesh::SetGeometry(TArray<FVector3f> InPositions, TArray<FVector3f> InNormals, TArray<FVector2f> InUVs, TArray<uint32> InIndices,
	TArray<FStaticMeshSection> InSections)
{
	FString Problem = CheckGeometry(InPositions, InNormals, InUVs, InIndices, InSections, StaticMaterials.Num());
	if (!Problem.IsEmpty())
	{
		return Problem;
	}
	Positions = std::move(InPositions);
	Normals = std::move(InNormals);
	UVs = std::move(InUVs);
	Indices = std::move(InIndices);
	Sections = std::move(InSections);
	Bounds = ComputeBounds(Positions);
	return FString();
}

// The order of tagged properties, version, positions, normals, UVs and indices must be the same
// for saving and loading.
void UStaticMesh::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	uint32 Version = GeometryVersion;
	Ar << Version;
	if (Ar.IsLoading() && !Ar.IsError() && Version != GeometryVersion)
	{
		Ar.SetError(FString::Printf("its geometry is of version %u, which this editor does not read", Version));
	}
	SerializeBlock(Ar, Positions);
	SerializeBlock(Ar, Normals);
	SerializeBlock(Ar, UVs);
	SerializeBlock(Ar, Indices);
	// Saving ends here; the check below concerns loaded data only.
	if (!Ar.IsLoading())
	{
		return;
	}
	const FString Problem = Ar.IsError() ? FString() : CheckGeometry(Positions, Normals, UVs, Indices, Sections, StaticMaterials.Num());
	if (!Problem.IsEmpty())
	{
		Ar.SetError("its geometry is damaged: " + Problem);
	}
	// On any error the geometry and sections are all emptied, leaving an empty mesh rather than a
	// partial one.
	if (Ar.IsError())
	{
		Positions.Reset();
		Normals.Reset();
		UVs.Reset();
		Indices.Reset();
		Sections.Reset();
	}
	Bounds = ComputeBounds(Positions);
}
