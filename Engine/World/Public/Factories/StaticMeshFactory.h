#pragma once

#include "Factories/Factory.h"

// Imports mesh files as static meshes. Each material of the file becomes a material asset and each
// picture a material refers to a texture asset, next to the mesh and named after what the file
// calls them; they are the factory's AdditionalImportedObjects.
class UStaticMeshFactory : public UFactory
{
	DECLARE_CLASS(UStaticMeshFactory, UFactory)

	UStaticMeshFactory();

	UObject* FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
		FFeedbackContext* Warn, bool& bOutOperationCanceled) override;
};
