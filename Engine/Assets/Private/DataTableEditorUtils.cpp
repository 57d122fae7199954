#include "DataTableEditorUtils.h"

#include "Engine/DataTable.h"

void FDataTableEditorUtils::BroadcastPostChange(UDataTable* DataTable, EDataTableChangeInfo Info)
{
	if (IsValid(DataTable))
	{
		DataTable->HandleDataTableChanged();
	}
}
