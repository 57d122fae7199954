#pragma once

#include "UObject/Reflection.h"

#include <functional>

DECLARE_LOG_CATEGORY_EXTERN(LogDataTable, Log, All);

class UDataTable;

// Base of every data table row. Rows are polymorphic, so each row type has a virtual destructor.
struct FTableRowBase
{
	DECLARE_STRUCT(FTableRowBase)

	virtual ~FTableRowBase() = default;
};

// Rows of one reflected struct (derived from FTableRowBase), keyed by name, kept in the order they
// were added. Rows live in memory the table owns, made and freed through the row struct.
class UDataTable : public UObject
{
	DECLARE_CLASS(UDataTable, UObject)
	friend class UDataTableFactory;

	~UDataTable() override;

	const UScriptStruct* GetRowStruct() const { return RowStruct; }
	// Rows of another structure are removed; setting the structure the table has keeps its rows.
	// A struct not derived from FTableRowBase is refused with an error.
	void SetRowStruct(UScriptStruct* NewRowStruct);

	const TMap<FName, uint8*>& GetRowMap() const { return RowMap; }
	TArray<FName> GetRowNames() const;

	// The row, or null: for a table of another row structure (an error naming ContextString), for
	// a missing row (a warning naming ContextString only when bWarnIfRowMissing).
	template <typename T>
	T* FindRow(FName RowName, const FString& ContextString, bool bWarnIfRowMissing = true) const
	{
		return reinterpret_cast<T*>(FindRowChecked(T::StaticStruct(), RowName, ContextString, bWarnIfRowMissing));
	}
	uint8* FindRowUnchecked(FName RowName) const;

	// Copies the row into the table through the row struct; a row of that name is replaced and
	// keeps its place. A row of another structure is refused with an error.
	template <typename T>
	void AddRow(FName RowName, const T& RowData)
	{
		AddRow(RowName, reinterpret_cast<const uint8*>(&RowData), T::StaticStruct());
	}
	void AddRow(FName RowName, const uint8* RowData, const UScriptStruct* RowType);
	// Lets tests take a row out, as a person editing the table does.
	void RemoveRow(FName RowName);
	void EmptyTable();

	// Calls Predicate for every row in order; a table of another row structure is refused with an
	// error naming ContextString, and Predicate is not called.
	template <typename T>
	void ForeachRow(const FString& ContextString, const std::function<void(const FName& Key, const T& Value)>& Predicate) const
	{
		ForeachRowChecked(T::StaticStruct(), ContextString, [&Predicate](const FName& Key, uint8* Value) { Predicate(Key, *reinterpret_cast<const T*>(Value)); });
	}

	DECLARE_MULTICAST_DELEGATE(FOnDataTableChanged);
	FOnDataTableChanged& OnDataTableChanged() { return OnDataTableChangedDelegate; }
	// Broadcasts OnDataTableChanged. Rows are not visited: a change notification per written row
	// (as spawning sends) must not cost a walk over the whole table.
	void HandleDataTableChanged();

	// After the reflected properties: the row struct's path and every row (name, then the row's
	// tagged properties). A table whose row struct no longer exists loads without rows.
	void Serialize(FArchive& Ar) override;
	void AddReferencedObjects(FReferenceVisitor& Visitor) override;

protected:
	// Saved by Serialize with the rows, not as a tagged property.
	TObjectPtr<UScriptStruct> RowStruct;

private:
	uint8* FindRowChecked(const UScriptStruct* Type, FName RowName, const FString& ContextString, bool bWarnIfRowMissing) const;
	void ForeachRowChecked(const UScriptStruct* Type, const FString& ContextString, const std::function<void(const FName&, uint8*)>& Visit) const;
	uint8* AllocateRow() const;
	void FreeRow(uint8* Row) const;
	// The memory of the row of that name, made (default-constructed) when there is none.
	uint8* FindOrAddRow(FName RowName);

	TMap<FName, uint8*> RowMap;
	FOnDataTableChanged OnDataTableChangedDelegate;
};
