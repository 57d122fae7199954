#include "UObject/PackageFile.h"

#include "AssetRegistry/AssetRegistryPrivate.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Serialization/Archive.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>
#include <zlib.h>

DEFINE_LOG_CATEGORY_STATIC(LogLinker, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogSavePackage, Log, All);

namespace
{
constexpr uint8 PackageMagic[8] = {'C', 'V', 'A', 'S', 'S', 'E', 'T', 0x1A};
// 3: an object keeps only the values that differ from what a load starts it from; object
// references are an object of the file or a path in the name table; names, references and
// property sizes take fewer bytes. Files of version 2 (references as path text, 32-bit name
// indices, 64-bit property sizes) and 1 (32-bit property sizes) still load.
constexpr uint32 PackageVersion = 3;
constexpr uint32 WidePropertySizesVersion = 2;
constexpr uint32 NarrowPropertySizesVersion = 1;
// The flags an object keeps across saving; the others describe its life in this process.
constexpr EObjectFlags SavedObjectFlags = RF_Public | RF_Standalone | RF_Transactional;
// The fewest bytes an object's entry takes: class path, object name, outer, flags, data offset
// and data size.
constexpr int64 ExportEntrySize = 1 + 1 + 4 + 4 + 8 + 8;

uint32 Checksum(const uint8* Data, int64 Size)
{
	return static_cast<uint32>(crc32_z(0, Data, static_cast<z_size_t>(Size)));
}

// What a load makes of each object before it reads the object's saved values: a new object of its
// class, or, for one its outer's constructor makes (an actor's default component), that object
// inside the outer as a load makes it. Made once per class on first need; thrown away after the save.
class FLoadStartObjects
{
public:
	FLoadStartObjects() = default;
	FLoadStartObjects(const FLoadStartObjects&) = delete;
	FLoadStartObjects& operator=(const FLoadStartObjects&) = delete;
	~FLoadStartObjects()
	{
		for (const auto& [Class, Object] : NewObjects)
		{
			Object->MarkAsGarbage();
		}
	}

	// Object lies inside the package being saved.
	const UObject* Find(const UObject* Object)
	{
		if (const UObject* const* Known = StartOf.Find(Object))
		{
			return *Known;
		}
		const UObject* Start = nullptr;
		const UObject* Outer = Object->GetOuter();
		if (!Outer->IsA<UPackage>())
		{
			const UObject* Made = StaticFindObject(nullptr, const_cast<UObject*>(Find(Outer)), Object->GetFName().View());
			Start = Made && Made->GetClass() == Object->GetClass() ? Made : nullptr;
		}
		if (!Start)
		{
			Start = NewObjectOf(Object->GetClass());
		}
		StartOf.Add(Object, Start);
		return Start;
	}

private:
	const UObject* NewObjectOf(UClass* Class)
	{
		if (UObject* const* Made = NewObjects.Find(Class))
		{
			return *Made;
		}
		UObject* Made = StaticConstructObject(Class, GetTransientPackage(), NAME_None, RF_Transient);
		NewObjects.Add(Class, Made);
		return Made;
	}

	TMap<const UObject*, const UObject*> StartOf;
	TMap<const UClass*, UObject*> NewObjects;
};

// Names go into the package's name table once and are written as indices; each spelling keeps
// its own entry, so that names load back exactly as they were written. The bytes go on to the
// sink: memory, or the file itself for a package too large to build in memory first.
class FPackageWriter final : public FArchive
{
public:
	FPackageWriter(FArchive& InSink, const TMap<const UObject*, int32>& InExportIndices) : FArchive(false), Sink(InSink), ExportIndices(InExportIndices) {}

	void Serialize(void* Data, int64 Length) override { Sink.Serialize(Data, Length); }
	int64 Tell() const override { return Sink.Tell(); }
	void Seek(int64 Position) override { Sink.Seek(Position); }
	int64 TotalSize() const override { return Sink.TotalSize(); }

	void SerializeName(FName& Name) override
	{
		uint64 Index = static_cast<uint64>(IndexOf(Name));
		SerializePackedInt(Index);
	}

	// Packed: 0 for none, an object of the file as its index times two plus one, anything else as
	// its path's name index plus one, times two.
	void SerializeObjectReference(UObject*& Object, FString& Path) override
	{
		uint64 Reference = 0;
		if (const int32* Export = Object ? ExportIndices.Find(Object) : nullptr)
		{
			Reference = static_cast<uint64>(*Export) * 2 + 1;
		}
		else if (Object || !Path.IsEmpty())
		{
			Reference = (static_cast<uint64>(IndexOf(FName(Object ? Object->GetPathName() : Path))) + 1) * 2;
		}
		SerializePackedInt(Reference);
	}

	const UObject* GetSavedDefaults(const UObject* Object) override { return LoadStarts.Find(Object); }

	int32 IndexOf(FName Name)
	{
		if (const int32* Found = IndexByDisplay.Find(Name.GetDisplayIndex()))
		{
			return *Found;
		}
		IndexByDisplay.Add(Name.GetDisplayIndex(), Names.Num());
		return Names.Add(Name);
	}

	const TArray<FName>& GetNames() const { return Names; }

private:
	FArchive& Sink;
	const TMap<const UObject*, int32>& ExportIndices;
	FLoadStartObjects LoadStarts;
	TArray<FName> Names;
	TMap<uint32, int32> IndexByDisplay;
};

// The objects the paths of a file's name table lead to, each looked up once for the whole file: a
// level names the same few assets (a table, meshes, materials) from every one of its actors.
class FPathTargets
{
public:
	explicit FPathTargets(const TArray<FName>& InNames) : Names(InNames), Targets(static_cast<SIZE_T>(InNames.Num())) {}

	// The object at the path of name Index (its package loaded if need be), or null if none is there.
	UObject* Find(int32 Index)
	{
		std::optional<UObject*>& Target = Targets[static_cast<SIZE_T>(Index)];
		if (!Target)
		{
			Target = StaticLoadObject(nullptr, nullptr, Names[Index].View());
		}
		return *Target;
	}

private:
	const TArray<FName>& Names;
	std::vector<std::optional<UObject*>> Targets;
};

// Reads the tables of a file of Version (no exports), or an object's data (Exports: the objects
// of the file, PathTargets: what the paths of its name table lead to).
class FPackageReader final : public FMemoryReader
{
public:
	FPackageReader(const uint8* InData, int64 InSize, uint32 InVersion, const TArray<FName>& InNames, const TArray<UObject*>* InExports = nullptr,
		FPathTargets* InPathTargets = nullptr)
		: FMemoryReader(InData, InSize), Version(InVersion), Names(InNames), Exports(InExports ? *InExports : NoExports), PathTargets(InPathTargets)
	{
		SetPropertySizes(Version == NarrowPropertySizesVersion ? EPropertySizes::Narrow
			: Version == WidePropertySizesVersion              ? EPropertySizes::Wide
															   : EPropertySizes::Current);
	}

	void SerializeName(FName& Name) override
	{
		const uint64 Index = ReadIndex();
		if (Index >= static_cast<uint64>(Names.Num()))
		{
			SetError(FString::Printf("name index %llu is outside the name table of %d names", static_cast<unsigned long long>(Index), Names.Num()));
			Name = NAME_None;
			return;
		}
		Name = Names[static_cast<int32>(Index)];
	}

	void SerializeObjectReference(UObject*& Object, FString& Path) override
	{
		if (Version <= WidePropertySizesVersion)
		{
			FMemoryReader::SerializeObjectReference(Object, Path);
			return;
		}
		uint64 Reference = 0;
		SerializePackedInt(Reference);
		Object = nullptr;
		if (Reference == 0)
		{
			return;
		}
		const bool bExport = Reference % 2 == 1;
		const uint64 Index = bExport ? Reference / 2 : Reference / 2 - 1;
		if (bExport && Index < static_cast<uint64>(Exports.Num()))
		{
			Object = Exports[static_cast<int32>(Index)];
		}
		else if (!bExport && Index < static_cast<uint64>(Names.Num()))
		{
			// A path that leads nowhere is handed on, for the property to report and keep.
			Object = PathTargets ? PathTargets->Find(static_cast<int32>(Index)) : nullptr;
			Path = Object ? FString() : Names[static_cast<int32>(Index)].ToString();
		}
		else
		{
			SetError(FString::Printf("object reference %llu names neither one of the %d objects nor one of the %d names", static_cast<unsigned long long>(Reference), Exports.Num(), Names.Num()));
		}
	}

private:
	uint64 ReadIndex()
	{
		if (Version <= WidePropertySizesVersion)
		{
			int32 Index = 0;
			*this << Index;
			return Index < 0 ? UINT64_MAX : static_cast<uint64>(Index);
		}
		uint64 Index = 0;
		SerializePackedInt(Index);
		return Index;
	}

	inline static const TArray<UObject*> NoExports;
	uint32 Version;
	const TArray<FName>& Names;
	const TArray<UObject*>& Exports;
	FPathTargets* PathTargets;
};

struct FExportEntry
{
	FName ClassPath;
	FName ObjectName;
	int32 OuterIndex = INDEX_NONE;
	uint32 Flags = 0;
	int64 DataOffset = 0;
	int64 DataSize = 0;

	void Serialize(FArchive& Ar) { Ar << ClassPath << ObjectName << OuterIndex << Flags << DataOffset << DataSize; }
};

struct FPackageTables
{
	uint32 Version = PackageVersion;
	TArray<FName> Names;
	TArray<FExportEntry> Exports;
};

void SerializeSummary(FArchive& Ar, FPackageFileSummary& Summary)
{
	uint8 Magic[sizeof(PackageMagic)];
	std::memcpy(Magic, PackageMagic, sizeof(Magic));
	Ar.Serialize(Magic, sizeof(Magic));
	if (Ar.IsLoading() && std::memcmp(Magic, PackageMagic, sizeof(Magic)) != 0)
	{
		Ar.SetError("it is not an asset file (wrong magic)");
	}
	Ar << Summary.Version << Summary.TablesCrc << Summary.DataCrc << Summary.TablesOffset << Summary.TablesSize;
}

// Reads and checks the summary against the size of the whole file.
bool ParseSummary(const uint8* Data, int64 FileSize, FPackageFileSummary& OutSummary, FString& OutError)
{
	if (FileSize < FPackageFileSummary::Size)
	{
		OutError = FString::Printf("it is too short to be an asset file (%lld bytes)", static_cast<long long>(FileSize));
		return false;
	}
	FMemoryReader Reader(Data, FPackageFileSummary::Size);
	SerializeSummary(Reader, OutSummary);
	if (Reader.IsError())
	{
		OutError = Reader.GetError();
		return false;
	}
	if (OutSummary.Version < NarrowPropertySizesVersion || OutSummary.Version > PackageVersion)
	{
		OutError = FString::Printf("it has format version %u; this program reads version %u", OutSummary.Version, PackageVersion);
		return false;
	}
	if (OutSummary.TablesOffset < FPackageFileSummary::Size || OutSummary.TablesOffset > FileSize || OutSummary.TablesSize != FileSize - OutSummary.TablesOffset)
	{
		OutError = "it is truncated or its summary is damaged";
		return false;
	}
	return true;
}

bool IsValidObjectName(FName Name)
{
	return Name.IsValidXName(INVALID_OBJECTNAME_CHARACTERS);
}

bool ParseTables(const uint8* Tables, const FPackageFileSummary& Summary, FPackageTables& Out, FString& OutError)
{
	if (Checksum(Tables, Summary.TablesSize) != Summary.TablesCrc)
	{
		OutError = "its tables are damaged (checksum mismatch)";
		return false;
	}
	Out.Version = Summary.Version;
	FPackageReader Reader(Tables, Summary.TablesSize, Summary.Version, Out.Names);
	int32 NameCount = 0;
	if (Reader.SerializeCount(NameCount, 4))
	{
		Out.Names.Reserve(NameCount);
		for (int32 Index = 0; Index < NameCount && !Reader.IsError(); ++Index)
		{
			FString Text;
			Reader << Text;
			Out.Names.Add(FName(Text));
		}
	}
	int32 ExportCount = 0;
	if (Reader.SerializeCount(ExportCount, ExportEntrySize))
	{
		Out.Exports.Reserve(ExportCount);
		for (int32 Index = 0; Index < ExportCount && !Reader.IsError(); ++Index)
		{
			FExportEntry& Entry = Out.Exports.Add_GetRef(FExportEntry());
			Entry.Serialize(Reader);
			if (Reader.IsError())
			{
				break;
			}
			// Outers come first, so that every object can be created inside an existing one.
			if (Entry.OuterIndex < INDEX_NONE || Entry.OuterIndex >= Index)
			{
				Reader.SetError(FString::Printf("object %d names object %d as its outer", Index, Entry.OuterIndex));
			}
			else if (!IsValidObjectName(Entry.ObjectName) || Entry.ClassPath.IsNone())
			{
				Reader.SetError(FString::Printf("object %d has an invalid name or class", Index));
			}
			else if (Entry.DataOffset < FPackageFileSummary::Size || Entry.DataSize < 0 || Entry.DataOffset > Summary.TablesOffset - Entry.DataSize)
			{
				Reader.SetError(FString::Printf("the data of object %s lies outside the file's data", *Entry.ObjectName.ToString()));
			}
		}
	}
	if (!Reader.IsError() && Reader.Remaining() != 0)
	{
		Reader.SetError("its tables have trailing bytes");
	}
	if (Reader.IsError())
	{
		OutError = Reader.GetError();
		return false;
	}
	return true;
}

// Only classes that can be made and are meant to be saved may appear in a file: types, packages
// and abstract or transient classes never do.
bool IsLoadableClass(const UClass* Class)
{
	return Class->GetClassConstructor() != nullptr && !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Transient) && !Class->IsChildOf(UStruct::StaticClass())
		&& !Class->IsChildOf(UEnum::StaticClass()) && !Class->IsChildOf(UPackage::StaticClass());
}

bool CreateExports(UPackage* Package, const FPackageTables& Tables, TArray<UObject*>& OutObjects, FString& OutError)
{
	// A level holds many objects of few classes: each class path is looked up once.
	TMap<uint32, UClass*> ClassOfPath;
	for (const FExportEntry& Entry : Tables.Exports)
	{
		UObject* Outer = Entry.OuterIndex == INDEX_NONE ? static_cast<UObject*>(Package) : OutObjects[Entry.OuterIndex];
		UClass*& Class = ClassOfPath.FindOrAdd(Entry.ClassPath.GetDisplayIndex());
		Class = Class ? Class : StaticLoadClass(UObject::StaticClass(), nullptr, Entry.ClassPath.View());
		if (!Class)
		{
			OutError = FString::Printf("object %s has the unknown class '%s'", *Entry.ObjectName.ToString(), *Entry.ClassPath.ToString());
			return false;
		}
		if (!IsLoadableClass(Class))
		{
			OutError = FString::Printf("object %s is of class '%s', which asset files do not hold", *Entry.ObjectName.ToString(), *Entry.ClassPath.ToString());
			return false;
		}
		const EObjectFlags Flags = (EObjectFlags(Entry.Flags) & SavedObjectFlags) | RF_WasLoaded;
		if (UObject* Existing = StaticFindObjectFast(nullptr, Outer, Entry.ObjectName))
		{
			// The package is new, so an object already inside it was made by the constructor of
			// its outer (an actor's default components): the saved data belongs to it. Anything
			// else is a second object of the same name.
			if (Existing->GetClass() != Class || Existing->HasAnyFlags(RF_WasLoaded))
			{
				OutError = FString::Printf("two objects are named %s inside %s", *Entry.ObjectName.ToString(), *Outer->GetPathName());
				return false;
			}
			Existing->SetFlags(Flags);
			OutObjects.Add(Existing);
			continue;
		}
		OutObjects.Add(StaticConstructObject(Class, Outer, Entry.ObjectName, Flags));
	}
	return true;
}

bool SerializeExports(const uint8* Data, const FPackageTables& Tables, const TArray<UObject*>& Objects, FString& OutError)
{
	FPathTargets PathTargets(Tables.Names);
	for (int32 Index = 0; Index < Objects.Num(); ++Index)
	{
		const FExportEntry& Entry = Tables.Exports[Index];
		// Each object reads from its own block only, so that damaged data cannot reach another's.
		FPackageReader Reader(Data + Entry.DataOffset, Entry.DataSize, Tables.Version, Tables.Names, &Objects, &PathTargets);
		Objects[Index]->Serialize(Reader);
		if (!Reader.IsError() && Reader.Remaining() != 0)
		{
			Reader.SetError("its data does not end where the file says");
		}
		if (Reader.IsError())
		{
			OutError = FString::Printf("object %s: %s", *Objects[Index]->GetName(), *Reader.GetError());
			return false;
		}
	}
	return true;
}

// Restores the previous value when a (possibly nested) load ends.
class FLoadingScope
{
public:
	FLoadingScope() : bWasLoading(GIsEditorLoadingPackage) { GIsEditorLoadingPackage = true; }
	~FLoadingScope() { GIsEditorLoadingPackage = bWasLoading; }
	FLoadingScope(const FLoadingScope&) = delete;
	FLoadingScope& operator=(const FLoadingScope&) = delete;

private:
	bool bWasLoading;
};

void CollectExports(const UObject* Outer, TArray<UObject*>& OutExports)
{
	TArray<UObject*> Inners;
	GetObjectsWithOuter(Outer, Inners, false);
	for (UObject* Inner : Inners)
	{
		if (Inner->HasAnyFlags(RF_Transient | RF_ClassDefaultObject) || Inner->GetClass()->HasAnyClassFlags(CLASS_Transient))
		{
			continue;
		}
		OutExports.Add(Inner);
		CollectExports(Inner, OutExports);
	}
}
} // namespace

namespace
{
// Writes the whole package into the sink, the checksums left at zero; returns the summary.
FPackageFileSummary WritePackage(UPackage* Package, FArchive& Sink)
{
	TArray<UObject*> Objects;
	CollectExports(Package, Objects);
	// Every index is known before any object is written: a reference may go to a later one.
	TMap<const UObject*, int32> IndexOfObject;
	for (int32 Index = 0; Index < Objects.Num(); ++Index)
	{
		IndexOfObject.Add(Objects[Index], Index);
	}

	FPackageWriter Writer(Sink, IndexOfObject);
	FPackageFileSummary Summary;
	SerializeSummary(Writer, Summary);

	TArray<FExportEntry> Exports;
	Exports.Reserve(Objects.Num());
	// A level holds many objects of few classes: each class's path is made once.
	TMap<const UClass*, FName> PathOfClass;
	for (UObject* Object : Objects)
	{
		FExportEntry& Entry = Exports.Add_GetRef(FExportEntry());
		const int32* OuterIndex = IndexOfObject.Find(Object->GetOuter());
		Entry.OuterIndex = OuterIndex ? *OuterIndex : INDEX_NONE;
		FName& ClassPath = PathOfClass.FindOrAdd(Object->GetClass());
		ClassPath = ClassPath.IsNone() ? FName(Object->GetClass()->GetPathName()) : ClassPath;
		Entry.ClassPath = ClassPath;
		Entry.ObjectName = Object->GetFName();
		Entry.Flags = static_cast<uint32>(Object->GetFlags() & SavedObjectFlags);
		Entry.DataOffset = Writer.Tell();
		Object->Serialize(Writer);
		Entry.DataSize = Writer.Tell() - Entry.DataOffset;
		// The table is written after the names, so its own names must be in the name table first.
		Writer.IndexOf(Entry.ClassPath);
		Writer.IndexOf(Entry.ObjectName);
	}

	Summary.TablesOffset = Writer.Tell();
	int32 NameCount = Writer.GetNames().Num();
	Writer << NameCount;
	for (int32 Index = 0; Index < NameCount; ++Index)
	{
		FString Text = Writer.GetNames()[Index].ToString();
		Writer << Text;
	}
	int32 ExportCount = Exports.Num();
	Writer << ExportCount;
	for (FExportEntry& Entry : Exports)
	{
		Entry.Serialize(Writer);
	}
	check(Writer.GetNames().Num() == NameCount);
	Summary.TablesSize = Writer.Tell() - Summary.TablesOffset;
	Summary.Version = PackageVersion;
	Writer.Seek(0);
	SerializeSummary(Writer, Summary);
	Writer.Seek(Summary.TablesOffset + Summary.TablesSize);
	return Summary;
}

// The checksum of bytes already in the file, read back piece by piece.
uint32 ChecksumOfFile(FFileWriterArchive& File, int64 Offset, int64 Size)
{
	if (File.IsError() || Size < 0)
	{
		// A write failed on the way, so the measures are not the file's; the commit fails anyway.
		return 0;
	}
	constexpr int64 PieceSize = 1 << 20;
	std::vector<uint8> Piece(static_cast<SIZE_T>(std::min(Size, PieceSize)));
	uLong Crc = crc32_z(0, nullptr, 0);
	for (int64 Done = 0; Done < Size;)
	{
		const int64 Length = std::min(PieceSize, Size - Done);
		if (!File.ReadBack(Offset + Done, Piece.data(), Length))
		{
			return 0;
		}
		Crc = crc32_z(Crc, Piece.data(), static_cast<z_size_t>(Length));
		Done += Length;
	}
	return static_cast<uint32>(Crc);
}
} // namespace

bool FPackageFile::SaveToMemory(UPackage* Package, TArray<uint8>& OutBytes)
{
	OutBytes.Reset();
	FMemoryWriter Sink(OutBytes);
	WritePackage(Package, Sink);
	if (Sink.IsError())
	{
		UE_LOG(LogSavePackage, Error, "Cannot save %s into memory: %s.", *Package->GetName(), *Sink.GetError());
		OutBytes.Empty();
		return false;
	}
	verify(UpdateChecksums(OutBytes));
	return true;
}

bool FPackageFile::UpdateChecksums(TArray<uint8>& Bytes)
{
	FPackageFileSummary Summary;
	FString Ignored;
	if (!ParseSummary(Bytes.GetData(), Bytes.Num(), Summary, Ignored))
	{
		return false;
	}
	Summary.DataCrc = Checksum(Bytes.GetData() + FPackageFileSummary::Size, Summary.TablesOffset - FPackageFileSummary::Size);
	Summary.TablesCrc = Checksum(Bytes.GetData() + Summary.TablesOffset, Summary.TablesSize);
	FMemoryWriter Writer(Bytes);
	SerializeSummary(Writer, Summary);
	return true;
}

UPackage* FPackageFile::LoadFromMemory(const FString& LongPackageName, const uint8* Data, int64 Size, const FString& SourcePath)
{
	FString Error;
	FPackageFileSummary Summary;
	FPackageTables Tables;
	if (!ParseSummary(Data, Size, Summary, Error) || !ParseTables(Data + Summary.TablesOffset, Summary, Tables, Error))
	{
		UE_LOG(LogLinker, Error, "Failed to load '%s': %s.", *SourcePath, *Error);
		return nullptr;
	}
	if (Checksum(Data + FPackageFileSummary::Size, Summary.TablesOffset - FPackageFileSummary::Size) != Summary.DataCrc)
	{
		UE_LOG(LogLinker, Error, "Failed to load '%s': its data is damaged (checksum mismatch).", *SourcePath);
		return nullptr;
	}
	if (FindPackage(*LongPackageName))
	{
		UE_LOG(LogLinker, Error, "Failed to load '%s': the package %s is already in memory.", *SourcePath, *LongPackageName);
		return nullptr;
	}

	FLoadingScope LoadingScope;
	ProcessNewlyLoadedUObjects();
	// The package exists before anything else is resolved, so that a reference back to it from a
	// package this one loads finds it instead of loading it again.
	UPackage* Package = CreatePackage(*LongPackageName);
	TArray<UObject*> Objects;
	if (!CreateExports(Package, Tables, Objects, Error) || !SerializeExports(Data, Tables, Objects, Error))
	{
		UE_LOG(LogLinker, Error, "Failed to load '%s': %s.", *SourcePath, *Error);
		Package->MarkAsGarbage();
		return nullptr;
	}
	for (UObject* Object : Objects)
	{
		Object->PostLoad();
	}
	Package->SetFlags(RF_WasLoaded);
	Package->SetLoadedPath(SourcePath);
	Package->SetDirtyFlag(false);
	AssetRegistryPrivate::PackageUpdated(Package);
	return Package;
}

namespace
{
TArray<TPair<FString, FPackageFile::FFormatLoader>>& GetPackageFormats()
{
	static TArray<TPair<FString, FPackageFile::FFormatLoader>> Formats;
	return Formats;
}
} // namespace

void FPackageFile::RegisterPackageFormat(const FString& Extension, FFormatLoader Loader)
{
	GetPackageFormats().Add(TPair<FString, FFormatLoader>{Extension, Loader});
}

TArray<FString> FPackageFile::GetPackageFormatExtensions()
{
	TArray<FString> Extensions;
	for (const TPair<FString, FFormatLoader>& Format : GetPackageFormats())
	{
		Extensions.Add(Format.Key);
	}
	return Extensions;
}

UPackage* FPackageFile::LoadFromDisk(const FString& LongPackageName)
{
	// A package in memory is either loaded, being loaded (a reference back to it) or new; none of
	// them is read from disk again.
	if (UPackage* Existing = FindPackage(*LongPackageName))
	{
		return Existing;
	}
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(LongPackageName, Filename))
	{
		return nullptr;
	}
	if (!FPaths::FileExists(Filename))
	{
		for (const TPair<FString, FFormatLoader>& Format : GetPackageFormats())
		{
			FString FormatFilename;
			if (FPackageName::TryConvertLongPackageNameToFilename(LongPackageName, FormatFilename, Format.Key) && FPaths::FileExists(FormatFilename))
			{
				return Format.Value(LongPackageName, FormatFilename);
			}
		}
		return nullptr;
	}
	// Read into memory of the load's own, not mapped: another program may truncate or rewrite an
	// asset file at any time, and a mapped page that is gone kills the process (SIGBUS) where a
	// copy is just a copy. Reading is sequential, so it costs little beyond the memory.
	FFileBytes Bytes;
	if (!FFileHelper::LoadFileToBytes(Bytes, *Filename))
	{
		UE_LOG(LogLinker, Error, "Failed to load '%s': the file cannot be read, or it changed while it was read.", *Filename);
		return nullptr;
	}
	return LoadFromMemory(LongPackageName, Bytes.GetData(), Bytes.Num(), Filename);
}

bool FPackageFile::ReadAssetList(const FString& Filename, TArray<FPackageFileAsset>& OutAssets, FString& OutError)
{
	OutAssets.Reset();
	std::ifstream Stream(*Filename, std::ios::binary | std::ios::ate);
	const int64 FileSize = Stream ? static_cast<int64>(Stream.tellg()) : -1;
	if (FileSize < 0)
	{
		OutError = "the file cannot be read";
		return false;
	}
	uint8 SummaryBytes[FPackageFileSummary::Size] = {};
	Stream.seekg(0);
	Stream.read(reinterpret_cast<char*>(SummaryBytes), std::min<int64>(FileSize, FPackageFileSummary::Size));
	FPackageFileSummary Summary;
	if (!ParseSummary(SummaryBytes, FileSize, Summary, OutError))
	{
		return false;
	}
	if (Summary.TablesSize > INT32_MAX)
	{
		OutError = "its tables are too large";
		return false;
	}
	TArray<uint8> Tables;
	Tables.SetNum(static_cast<int32>(Summary.TablesSize));
	Stream.seekg(Summary.TablesOffset);
	Stream.read(reinterpret_cast<char*>(Tables.GetData()), Summary.TablesSize);
	if (!Stream)
	{
		OutError = "the file cannot be read";
		return false;
	}
	FPackageTables Parsed;
	if (!ParseTables(Tables.GetData(), Summary, Parsed, OutError))
	{
		return false;
	}
	for (const FExportEntry& Entry : Parsed.Exports)
	{
		if (Entry.OuterIndex == INDEX_NONE && (EObjectFlags(Entry.Flags) & RF_Public))
		{
			OutAssets.Add(FPackageFileAsset{Entry.ObjectName, Entry.ClassPath.ToString()});
		}
	}
	return true;
}

bool SavePackage(UPackage* Package, const FString& Filename)
{
	if (FApp::IsProjectReadOnly())
	{
		// No failure either: a run that only looks keeps what it made in memory (the package stays
		// dirty) and changes no file.
		return true;
	}
	if (!IsValid(Package) || Package->HasAnyFlags(RF_Transient))
	{
		UE_LOG(LogSavePackage, Error, "Cannot save '%s': it is not a package that can be saved.", *Filename);
		return false;
	}
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Package, Objects, true);
	for (UObject* Object : Objects)
	{
		FCoreUObjectDelegates::OnObjectPreSave.Broadcast(Object, FObjectPreSaveContext(Filename));
	}
	// Streamed into the file, so that a package of any size is never held in memory twice.
	FFileWriterArchive File(Filename);
	// An archive that could not open its file drops every write, so the offsets a package would
	// be measured by never move: nothing of it is worth writing or checking.
	if (!File.IsError())
	{
		FPackageFileSummary Summary = WritePackage(Package, File);
		Summary.DataCrc = ChecksumOfFile(File, FPackageFileSummary::Size, Summary.TablesOffset - FPackageFileSummary::Size);
		Summary.TablesCrc = ChecksumOfFile(File, Summary.TablesOffset, Summary.TablesSize);
		File.Seek(0);
		SerializeSummary(File, Summary);
	}
	if (!File.Commit())
	{
		UE_LOG(LogSavePackage, Error, "Failed to save %s to '%s': %s.", *Package->GetName(), *Filename, File.IsError() ? *File.GetError() : "the file cannot be written");
		return false;
	}
	Package->SetLoadedPath(Filename);
	Package->SetDirtyFlag(false);
	AssetRegistryPrivate::PackageUpdated(Package);
	return true;
}

bool SavePackageBytes(UPackage* Package, const TArray<uint8>& Bytes, const FString& Filename)
{
	if (FApp::IsProjectReadOnly())
	{
		return true;
	}
	if (!FFileHelper::SaveArrayToFile(Bytes, *Filename))
	{
		UE_LOG(LogSavePackage, Error, "Failed to save %s to '%s': the file cannot be written.", *Package->GetName(), *Filename);
		return false;
	}
	Package->SetLoadedPath(Filename);
	Package->SetDirtyFlag(false);
	AssetRegistryPrivate::PackageUpdated(Package);
	return true;
}
