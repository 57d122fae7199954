#pragma once

#include "CoreMinimal.h"

// One entry of a plugin's "Modules" list.
struct FModuleDescriptor
{
	FName Name;
};

// The contents of a .uplugin file (JSON). Fields the file leaves out keep their defaults; a
// field that is present must hold a value of its kind.
struct FPluginDescriptor
{
	int32 Version = 0;
	FString VersionName;
	FString FriendlyName;
	FString Description;
	bool bCanContainContent = false;
	TArray<FModuleDescriptor> Modules;

	// False, with a reason naming the file, when the file is missing or is not a valid descriptor.
	bool Load(const FString& FileName, FText* OutFailReason = nullptr);
	bool Read(FStringView Text, FText* OutFailReason = nullptr);
};
