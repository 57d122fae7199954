#pragma once

#include "CoreMinimal.h"

class UPackage;

// The fixed start of an asset file. The file holds, in this order: the summary, the saved data of
// each object (its reflected properties that differ from what a load starts the object from,
// tagged), and the tables that describe them (names, then
// objects: class path, name, outer, flags and where the object's data lies). The tables come last
// so that a package is written in one pass, straight into its file; a scan reads only the summary
// and the tables. Two checksums cover the data and the tables, so that any damage is told before anything
// is read from it.
struct FPackageFileSummary
{
	static constexpr int64 Size = 36;

	uint32 Version = 0;
	uint32 TablesCrc = 0;
	uint32 DataCrc = 0;
	int64 TablesOffset = 0;
	int64 TablesSize = 0;
};

// One asset a package file holds, as a scan sees it without loading.
struct FPackageFileAsset
{
	FName ObjectName;
	FString ClassPath;
};

struct FPackageFile
{
	// Every object inside the package that is not transient, outer before inner. False (logged,
	// OutBytes empty) for a package of 2 GiB or more, which a byte array cannot hold.
	static bool SaveToMemory(UPackage* Package, TArray<uint8>& OutBytes);
	// Creates the package and its objects from the bytes of a package file. A damaged file is
	// reported (with SourcePath and the reason) and yields null; whatever was created for it is
	// marked garbage. References to other assets load their packages.
	static UPackage* LoadFromMemory(const FString& LongPackageName, const uint8* Data, int64 Size, const FString& SourcePath);
	// The package loader of the asset layer: a package in memory as it is, else the package's file
	// below its mounted content folder; null when there is no such file or it cannot be loaded.
	static UPackage* LoadFromDisk(const FString& LongPackageName);
	// Content kept in a format of its own (an actor class described by a data file, say): when a
	// package has no asset file, LoadFromDisk reads the file with a registered extension instead.
	using FFormatLoader = UPackage* (*)(const FString& LongPackageName, const FString& Filename);
	static void RegisterPackageFormat(const FString& Extension, FFormatLoader Loader);
	static TArray<FString> GetPackageFormatExtensions();
	// Reads the summary and tables of a file: the top-level public objects it holds.
	static bool ReadAssetList(const FString& Filename, TArray<FPackageFileAsset>& OutAssets, FString& OutError);
	// Recomputes the checksums of package file bytes whose summary places the tables inside
	// them; false otherwise. For tools that change a file on purpose, such as fuzzers and tests.
	static bool UpdateChecksums(TArray<uint8>& Bytes);
};

// Saves the package into Filename atomically (a reader sees the old file or the new one). On success
// the package is clean and remembers the file as its loaded path; a failed write is logged. While the
// project is open read-only nothing is written and nothing is reported: true, and the package stays
// dirty.
bool SavePackage(UPackage* Package, const FString& Filename);
// Saves bytes that FPackageFile::SaveToMemory made of the package as its file, atomically, with what
// SavePackage does afterwards (the pre-save event is the caller's): for a caller that needed the
// bytes anyway and need not build them twice.
bool SavePackageBytes(UPackage* Package, const TArray<uint8>& Bytes, const FString& Filename);
