#pragma once

#include "CoreMinimal.h"

class UDataTable;

enum class EDataTableChangeInfo : uint8
{
	// The values of rows changed.
	RowData,
	// Rows were added, removed, renamed or reordered.
	RowList,
};

struct FDataTableEditorUtils
{
	// After a change made to the table: the table broadcasts its changed event.
	static void BroadcastPostChange(UDataTable* DataTable, EDataTableChangeInfo Info);
};
