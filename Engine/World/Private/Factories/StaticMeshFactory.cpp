#include "Factories/StaticMeshFactory.h"

#include "Engine/StaticMesh.h"
#include "Engine/Texture.h"
#include "Factories/MeshImport.h"
#include "Materials/Material.h"
#include "Misc/FeedbackContext.h"
#include "Misc/PackageName.h"
#include "ObjectTools.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UStaticMeshFactory)
{
}

namespace
{
bool IsUsableAssetName(const FString& Folder, const FString& Name)
{
	return !Name.IsEmpty() && FName(Name).IsValidXName(INVALID_OBJECTNAME_CHARACTERS) && FPackageName::IsValidLongPackageName(Folder + "/" + Name);
}

bool IsPackageTaken(const FString& PackageName)
{
	FString Filename;
	return FindPackage(*PackageName) || (FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename) && FPaths::FileExists(Filename));
}

// The file's name for the asset, made a valid name as imported files' names are, or Fallback when
// nothing of it is left; a number is added when the name is taken, so no asset is replaced.
FString MakeAssetName(const FString& Folder, const FString& Wanted, const FString& Fallback)
{
	const FString Sanitized = ObjectTools::SanitizeObjectName(Wanted);
	const FString Base = IsUsableAssetName(Folder, Sanitized) ? Sanitized : Fallback;
	FString Name = Base;
	for (int32 Suffix = 1; IsPackageTaken(Folder + "/" + Name); ++Suffix)
	{
		Name = FString::Printf("%s_%d", *Base, Suffix);
	}
	return Name;
}

template <typename T>
T* NewAssetBeside(const FString& Folder, const FString& Wanted, const FString& Fallback, EObjectFlags Flags)
{
	const FString Name = MakeAssetName(Folder, Wanted, Fallback);
	return NewObject<T>(CreatePackage(*(Folder + "/" + Name)), FName(Name), Flags);
}

UTexture2D* MakeTexture(FImportedTexture&& Imported, const FString& Folder, const FString& MeshName, EObjectFlags Flags)
{
	UTexture2D* Texture = NewAssetBeside<UTexture2D>(Folder, Imported.Name, MeshName + "_Texture", Flags);
	Texture->Source = std::move(Imported.Source);
	Texture->SourceFormat = Imported.SourceFormat;
	Texture->SizeX = Imported.SizeX;
	Texture->SizeY = Imported.SizeY;
	return Texture;
}

UMaterial* MakeMaterial(const FImportedMaterial& Imported, const TArray<UTexture2D*>& Textures, const FString& Folder, const FString& MeshName, EObjectFlags Flags)
{
	UMaterial* Material = NewAssetBeside<UMaterial>(Folder, Imported.Name, MeshName + "_Material", Flags);
	Material->BaseColor = Imported.BaseColor;
	Material->BaseColorTexture = Textures.IsValidIndex(Imported.BaseColorTexture) ? Textures[Imported.BaseColorTexture] : nullptr;
	return Material;
}
} // namespace

UStaticMeshFactory::UStaticMeshFactory()
{
	SupportedClass = UStaticMesh::StaticClass();
	bEditorImport = true;
	Formats = {"obj;Wavefront OBJ mesh", "fbx;FBX mesh", "gltf;glTF mesh", "glb;glTF binary mesh", "dae;COLLADA mesh", "stl;STL mesh", "ply;PLY mesh",
		"3ds;3D Studio mesh"};
}

UObject* UStaticMeshFactory::FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
	FFeedbackContext* Warn, bool& bOutOperationCanceled)
{
	bOutOperationCanceled = false;
	FImportedMesh Imported;
	FString Error;
	if (!MeshImport::ReadFile(Filename, Imported, Error))
	{
		if (Warn)
		{
			Warn->Logf(ELogVerbosity::Error, "%s", *Error);
		}
		return nullptr;
	}
	UStaticMesh* Mesh = Cast<UStaticMesh>(MakeNewObject(UStaticMesh::StaticClass(), InParent, InName, Flags));
	if (!Mesh)
	{
		return nullptr;
	}
	// Materials and textures are assets of their own beside the mesh, as the user finds them in
	// the content browser.
	const FString Folder = FPackageName::GetLongPackagePath(InParent->GetOutermost()->GetName());
	const FString MeshName = InName.ToString();
	TArray<UTexture2D*> Textures;
	for (FImportedTexture& Texture : Imported.Textures)
	{
		Textures.Add(MakeTexture(std::move(Texture), Folder, MeshName, Flags));
		AdditionalImportedObjects.Add(Textures.Last());
	}
	for (const FImportedMaterial& ImportedMaterial : Imported.Materials)
	{
		UMaterial* Material = MakeMaterial(ImportedMaterial, Textures, Folder, MeshName, Flags);
		// The slot keeps the file's name for the material, which its asset may not have been given.
		const FName SlotName = ImportedMaterial.Name.IsEmpty() ? Material->GetFName() : FName(ImportedMaterial.Name);
		Mesh->StaticMaterials.Add({Material, SlotName});
		AdditionalImportedObjects.Add(Material);
	}
	const FString Problem = Mesh->SetGeometry(std::move(Imported.Positions), std::move(Imported.Normals), std::move(Imported.UVs), std::move(Imported.Indices),
		std::move(Imported.Sections));
	// The conversion hands over whole geometry only; this would be a fault of its own.
	if (!ensureMsgf(Problem.IsEmpty(), "the imported geometry is not whole: %s", *Problem))
	{
		if (Warn)
		{
			Warn->Logf(ELogVerbosity::Error, "its geometry is not whole: %s", *Problem);
		}
		return nullptr;
	}
	for (const FString& Warning : Imported.Warnings)
	{
		if (Warn)
		{
			Warn->Logf(ELogVerbosity::Warning, "%s", *Warning);
		}
	}
	return Mesh;
}
