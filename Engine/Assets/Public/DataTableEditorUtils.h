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
	// Hears every change broadcast for any table; registered for as long as it lives.
	class INotifyOnDataTableChanged
	{
	public:
		INotifyOnDataTableChanged();
		virtual ~INotifyOnDataTableChanged();
		INotifyOnDataTableChanged(const INotifyOnDataTableChanged&) = delete;
		INotifyOnDataTableChanged& operator=(const INotifyOnDataTableChanged&) = delete;

		virtual void PostChange(const UDataTable* Changed, EDataTableChangeInfo Info) = 0;
	};

	// After a change made to the table: the table broadcasts its changed event, then every
	// listener hears the table and the kind of change.
	static void BroadcastPostChange(UDataTable* DataTable, EDataTableChangeInfo Info);
};
