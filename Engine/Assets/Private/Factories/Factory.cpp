/*
 * Provides the base import and creation logic that factories share, plus the data asset and data
 * table factories. ImportObject keeps the file under import in the static CurrentFilename around
 * FactoryCreateFile. FactoryCreateFile maps the file and passes its text to FactoryCreateText. The
 * base FactoryCreateNew and FactoryCreateText create nothing. MakeNewObject is the common
 * construction path: it refuses classes without a constructor and names already used in the
 * parent.
 */
#include "Factories/Factory.h"

#include "Factories/DataAssetFactory.h"
#include "Factories/DataTableFactory.h"
#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "UObject/Reflection.h"

#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogFactory, Log, All);

IMPLEMENT_CLASS(UFactory)
{
	PROPERTY(SupportedClass);
	PROPERTY(Formats);
	PROPERTY(bCreateNew);
	PROPERTY(bEditorImport);
	PROPERTY(bText);
}

// This is shared by all factories and holds the file of the import in progress.
FString UFactory::CurrentFilename;

namespace
{
bool StartsWith(const FFileBytes& File, std::initializer_list<uint8> Bytes)
{
	// A file shorter than the pattern never matches, so short or empty files are not read past
	// their end.
	if (File.Num() < static_cast<int64>(Bytes.size()))
	{
		return false;
	}
	size_t Index = 0;
	for (const uint8 Byte : Bytes)
	{
		if (File.GetData()[Index++] != Byte)
		{
			return false;
		}
	}
	return true;
}
} // namespace

IMPLEMENT_CLASS(UDataAssetFactory)
{
	PROPERTY(DataAssetClass).Flags(CPF_Edit).Category("DataAsset");
}

IMPLEMENT_CLASS(UDataTableFactory)
{
	PROPERTY(Struct).Flags(CPF_BlueprintVisible).Category("Data Table Factory");
}

UObject* UFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return nullptr;
}

UObject* UFactory::FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
	FFeedbackContext* Warn, bool& bOutOperationCanceled)
{
	bOutOperationCanceled = false;
	// Only factories with bText set read files through this path; all others fail here.
	if (!bText)
	{
		UE_LOG(LogFactory, Error, "%s does not import files; '%s' was not imported.", *GetClass()->GetName(), *Filename);
		return nullptr;
	}
	// Text factories often work from the file itself and never look at the text, so a large file
	// costs no memory until its pages are read.
	FFileBytes File;
	if (!FFileHelper::MapFileReadOnly(File, *Filename))
	{
		if (Warn)
		{
			Warn->Logf(ELogVerbosity::Error, "the file cannot be opened for reading");
		}
		return nullptr;
	}
	const FString Type = FPaths::GetExtension(Filename);
	// Either UTF-16 byte order mark sends the bytes through BufferToString, which produces a
	// converted string.
	const bool bUtf16 = StartsWith(File, {0xFF, 0xFE}) || StartsWith(File, {0xFE, 0xFF});
	if (bUtf16 && File.Num() <= std::numeric_limits<int32>::max())
	{
		FString Text;
		FFileHelper::BufferToString(Text, File.GetData(), static_cast<int32>(File.Num()));
		const TCHAR* Buffer = *Text;
		// Text owns the converted characters and lives until this call returns, so Buffer stays
		// valid throughout FactoryCreateText.
		return FactoryCreateText(InClass, InParent, InName, Flags, nullptr, *Type, Buffer, Buffer + Text.Len(), Warn);
	}
	// UTF-8 is the text as it stands, without its byte order mark.
	const int64 Skip = StartsWith(File, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
	static const TCHAR Empty[] = "";
	// A mapped empty file may have no data, so the empty static string keeps Buffer non-null and
	// the range empty.
	const TCHAR* Buffer = File.GetData() ? reinterpret_cast<const TCHAR*>(File.GetData()) + Skip : Empty;
	// TCHAR is a single byte here, so bytes count as characters: a 10-byte file with a 3-byte mark
	// yields 7 characters.
	return FactoryCreateText(InClass, InParent, InName, Flags, nullptr, *Type, Buffer, Buffer + (File.Num() - Skip), Warn);
}

UObject* UFactory::FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
	const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn)
{
	UE_LOG(LogFactory, Error, "%s does not import text.", *GetClass()->GetName());
	return nullptr;
}

UObject* UFactory::ImportObject(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
	FFeedbackContext* Warn, bool& bOutOperationCanceled)
{
	// An import may start another one (a factory that imports what a file refers to).
	const FString PreviousFilename = CurrentFilename;
	// Saving and restoring the previous name lets a nested import report its own file and hands
	// the outer name back afterwards.
	CurrentFilename = Filename;
	// Each import starts with an empty list of additional objects.
	AdditionalImportedObjects.Reset();
	UObject* Result = FactoryCreateFile(InClass, InParent, InName, Flags, Filename, Parms, Warn, bOutOperationCanceled);
	CurrentFilename = PreviousFilename;
	return Result;
}

bool UFactory::FactoryCanImport(const FString& Filename)
{
	const FString Extension = FPaths::GetExtension(Filename);
	// Each format reads "extension;description", such as "ies;IES Photometric Profile"; only the
	// part before ';' is compared, ignoring case, and an entry with no ';' never matches.
	return !Extension.IsEmpty() && Formats.ContainsByPredicate([&Extension](const FString& Format) {
		FString FormatExtension;
		return Format.Split(";", &FormatExtension, nullptr) && FormatExtension.Equals(Extension, ESearchCase::IgnoreCase);
	});
}

UObject* UFactory::MakeNewObject(UClass* Class, UObject* InParent, FName InName, EObjectFlags Flags) const
{
	if (!Class || !Class->GetClassConstructor())
	{
		UE_LOG(LogFactory, Error, "%s: %s cannot be instantiated.", *GetClass()->GetName(), Class ? *Class->GetName() : "no class");
		return nullptr;
	}
	// Names are unique within a parent, so an existing object is reported rather than replaced.
	if (StaticFindObject(nullptr, InParent, InName.View()))
	{
		UE_LOG(LogFactory, Error, "%s: an object named %s already exists in %s.", *GetClass()->GetName(), *InName.ToString(), *InParent->GetPathName());
		return nullptr;
	}
	return StaticConstructObject(Class, InParent, InName, Flags);
}

UDataAssetFactory::UDataAssetFactory()
{
	SupportedClass = UDataAsset::StaticClass();
	bCreateNew = true;
}

UObject* UDataAssetFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	// When DataAssetClass is set it takes precedence over InClass, and only then is
	// RF_Transactional added.
	UClass* Class = DataAssetClass ? DataAssetClass.Get() : InClass;
	if (!Class || !Class->IsChildOf(UDataAsset::StaticClass()))
	{
		UE_LOG(LogFactory, Error, "UDataAssetFactory: %s is not a data asset class.", Class ? *Class->GetName() : "no class");
		return nullptr;
	}
	return MakeNewObject(Class, InParent, InName, Flags | (DataAssetClass ? RF_Transactional : RF_NoFlags));
}

UDataTableFactory::UDataTableFactory()
{
	SupportedClass = UDataTable::StaticClass();
	bCreateNew = true;
}

UObject* UDataTableFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	// A table can only be created once a row structure deriving from FTableRowBase is chosen.
	if (!Struct || !Struct->IsChildOf(FTableRowBase::StaticStruct()))
	{
		UE_LOG(LogFactory, Error, "UDataTableFactory: the row structure %s is not set or does not derive from FTableRowBase.", Struct ? *Struct->GetStructCPPName() : "");
		return nullptr;
	}
	UDataTable* Table = Cast<UDataTable>(MakeNewObject(UDataTable::StaticClass(), InParent, InName, Flags));
	if (Table)
	{
		// RowStruct is set directly, since the new table has no rows to free.
		Table->RowStruct = Struct;
	}
	return Table;
}
