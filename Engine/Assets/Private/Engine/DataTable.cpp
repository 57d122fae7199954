/*
 * Holds table rows as separately allocated blocks of a reflected row structure, keyed by name in
 * RowMap and owned by the table. AllocateRow and FreeRow both work through RowStruct, so every
 * change of RowStruct (SetRowStruct, loading) first frees the rows with EmptyTable. Serialize
 * writes the structure path, a byte size for the rows block, the row count, then each name with
 * its tagged properties. On load, that size lets rows of a missing structure be skipped and lets
 * the end of the rows be checked.
 */
#include "Engine/DataTable.h"

#include "Serialization/Archive.h"

#include <new>

DEFINE_LOG_CATEGORY(LogDataTable, Log);

IMPLEMENT_STRUCT(FTableRowBase)
{
}

IMPLEMENT_CLASS(UDataTable)
{
	// The reflected property is transient; Serialize stores the structure itself, as its path.
	PROPERTY(RowStruct).Flags(CPF_VisibleAnywhere | CPF_Transient | CPF_Protected).Category("DataTable");
}

namespace
{
bool IsRowStruct(const UScriptStruct* Struct)
{
	return Struct && Struct->IsChildOf(FTableRowBase::StaticStruct());
}

FString StructName(const UScriptStruct* Struct)
{
	return Struct ? Struct->GetStructCPPName() : FString("None");
}
} // namespace

UDataTable::~UDataTable()
{
	EmptyTable();
}

void UDataTable::SetRowStruct(UScriptStruct* NewRowStruct)
{
	// Null passes this check and clears the table; only a structure outside FTableRowBase is
	// refused, and the table is left as it was.
	if (NewRowStruct && !IsRowStruct(NewRowStruct))
	{
		UE_LOG(LogDataTable, Error, "UDataTable::SetRowStruct : '%s' does not derive from FTableRowBase and cannot be the row structure of DataTable '%s'.",
			*StructName(NewRowStruct), *GetPathName());
		return;
	}
	// The same structure keeps its rows; a different one frees them while the old structure is
	// still set, because FreeRow destroys rows through RowStruct.
	if (NewRowStruct != RowStruct.Get())
	{
		EmptyTable();
		RowStruct = NewRowStruct;
	}
}

TArray<FName> UDataTable::GetRowNames() const
{
	TArray<FName> Names;
	RowMap.GetKeys(Names);
	return Names;
}

uint8* UDataTable::FindRowUnchecked(FName RowName) const
{
	uint8* const* Row = RowMap.Find(RowName);
	return Row ? *Row : nullptr;
}

uint8* UDataTable::FindRowChecked(const UScriptStruct* Type, FName RowName, const FString& ContextString, bool bWarnIfRowMissing) const
{
	if (!RowStruct)
	{
		UE_LOG(LogDataTable, Error, "UDataTable::FindRow : '%s' specified no row for DataTable '%s'.", *ContextString, *GetPathName());
		return nullptr;
	}
	// Type may be the row structure or any parent of it, so callers can view rows through a base
	// such as FTableRowBase.
	if (!RowStruct->IsChildOf(Type))
	{
		UE_LOG(LogDataTable, Error, "UDataTable::FindRow : '%s' specified incorrect type for DataTable '%s'.", *ContextString, *GetPathName());
		return nullptr;
	}
	uint8* Row = FindRowUnchecked(RowName);
	if (!Row && bWarnIfRowMissing)
	{
		UE_LOG(LogDataTable, Warning, "UDataTable::FindRow : '%s' requested row '%s' not in DataTable '%s'.", *ContextString, *RowName.ToString(), *GetPathName());
	}
	return Row;
}

void UDataTable::ForeachRowChecked(const UScriptStruct* Type, const FString& ContextString, const std::function<void(const FName&, uint8*)>& Visit) const
{
	if (!RowStruct || !RowStruct->IsChildOf(Type))
	{
		UE_LOG(LogDataTable, Error, "UDataTable::ForeachRow : '%s' specified incorrect type for DataTable '%s'.", *ContextString, *GetPathName());
		return;
	}
	for (const auto& Pair : RowMap)
	{
		Visit(Pair.Key, Pair.Value);
	}
}

// The block is sized and aligned from the structure's ops and constructed by InitializeStruct;
// FreeRow must release it with that same alignment.
uint8* UDataTable::AllocateRow() const
{
	const FStructOps& Ops = RowStruct->GetOps();
	void* Memory = ::operator new(static_cast<SIZE_T>(Ops.Size), std::align_val_t(static_cast<SIZE_T>(Ops.Alignment)));
	RowStruct->InitializeStruct(Memory);
	return static_cast<uint8*>(Memory);
}

void UDataTable::FreeRow(uint8* Row) const
{
	RowStruct->DestroyStruct(Row);
	::operator delete(Row, std::align_val_t(static_cast<SIZE_T>(RowStruct->GetOps().Alignment)));
}

uint8* UDataTable::FindOrAddRow(FName RowName)
{
	if (uint8* Existing = FindRowUnchecked(RowName))
	{
		return Existing;
	}
	// A new row starts default-initialized; AddRow then copies into it and Serialize loads its
	// tagged properties.
	return RowMap.Add(RowName, AllocateRow());
}

void UDataTable::AddRow(FName RowName, const uint8* RowData, const UScriptStruct* RowType)
{
	// RowType may be RowStruct or a child of it; only the RowStruct part of RowData is copied, and
	// an existing row of that name is overwritten.
	if (!RowStruct || !RowData || !RowType || !RowType->IsChildOf(RowStruct) || RowName.IsNone())
	{
		UE_LOG(LogDataTable, Error, "UDataTable::AddRow : cannot add a row '%s' of type '%s' to DataTable '%s', whose rows are '%s'.", *RowName.ToString(),
			*StructName(RowType), *GetPathName(), *StructName(RowStruct));
		return;
	}
	RowStruct->CopyScriptStruct(FindOrAddRow(RowName), RowData);
}

void UDataTable::RemoveRow(FName RowName)
{
	if (uint8* Row = FindRowUnchecked(RowName))
	{
		RowMap.Remove(RowName);
		FreeRow(Row);
	}
}

void UDataTable::EmptyTable()
{
	for (const auto& Pair : RowMap)
	{
		FreeRow(Pair.Value);
	}
	RowMap.Empty();
}

void UDataTable::HandleDataTableChanged()
{
	OnDataTableChangedDelegate.Broadcast();
}

void UDataTable::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	if (Ar.IsSaving())
	{
		FString StructPath = RowStruct ? RowStruct->GetPathName() : FString();
		Ar << StructPath;
		// A placeholder size is written here and patched once the rows are written: with the size
		// at offset 100 and rows ending at 612, RowsSize = 612 - 100 - 8 = 504.
		const int64 SizePosition = Ar.Tell();
		int64 RowsSize = 0;
		Ar << RowsSize;
		int32 NumRows = RowMap.Num();
		Ar << NumRows;
		for (const auto& Pair : RowMap)
		{
			FName RowName = Pair.Key;
			Ar << RowName;
			RowStruct->SerializeTaggedProperties(Ar, Pair.Value);
		}
		const int64 End = Ar.Tell();
		RowsSize = End - SizePosition - static_cast<int64>(sizeof(RowsSize));
		Ar.Seek(SizePosition);
		Ar << RowsSize;
		Ar.Seek(End);
		return;
	}

	// Loading replaces everything: rows are freed with the current structure before RowStruct is
	// cleared.
	EmptyTable();
	RowStruct = nullptr;
	FString StructPath;
	int64 RowsSize = 0;
	Ar << StructPath << RowsSize;
	// A negative size, or one larger than what is left, is refused before it is used to compute a
	// seek target.
	if (Ar.IsError() || RowsSize < 0 || RowsSize > Ar.Remaining())
	{
		Ar.SetError(FString::Printf("the rows of %s have a damaged size", *GetName()));
		return;
	}
	const int64 RowsEnd = Ar.Tell() + RowsSize;
	UScriptStruct* Struct = StructPath.IsEmpty() ? nullptr : FindObject<UScriptStruct>(nullptr, StructPath);
	if (!IsRowStruct(Struct))
	{
		if (!StructPath.IsEmpty())
		{
			UE_LOG(LogDataTable, Warning, "DataTable '%s': its row structure '%s' no longer exists; the table is loaded without rows.", *GetPathName(), *StructPath);
		}
		// Seeking past the rows keeps the archive positioned for whatever follows the table.
		Ar.Seek(RowsEnd);
		return;
	}
	RowStruct = Struct;
	int32 NumRows = 0;
	// If the archive refuses the count, loading stops with the structure set and no rows.
	if (!Ar.SerializeCount(NumRows, 8))
	{
		return;
	}
	RowMap.Reserve(NumRows);
	for (int32 Index = 0; Index < NumRows && !Ar.IsError(); ++Index)
	{
		FName RowName;
		Ar << RowName;
		if (RowName.IsNone())
		{
			Ar.SetError(FString::Printf("row %d of %s has no name", Index, *GetName()));
			return;
		}
		// A repeated name reuses its row, so the later entry's properties overwrite the earlier
		// one's.
		RowStruct->SerializeTaggedProperties(Ar, FindOrAddRow(RowName));
	}
	// The rows must end exactly where the saved size says, or the archive is marked as damaged.
	if (!Ar.IsError() && Ar.Tell() != RowsEnd)
	{
		Ar.SetError(FString::Printf("the rows of %s do not end where their size says", *GetName()));
	}
}

void UDataTable::AddReferencedObjects(FReferenceVisitor& Visitor)
{
	// Rows are walked only when the structure can hold object references.
	if (RowStruct && RowStruct->ContainsObjectReference())
	{
		for (const auto& Pair : RowMap)
		{
			RowStruct->VisitReferences(Pair.Value, Visitor);
		}
	}
}
