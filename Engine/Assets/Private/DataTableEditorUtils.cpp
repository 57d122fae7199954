#include "DataTableEditorUtils.h"

#include "Engine/DataTable.h"

namespace
{
TArray<FDataTableEditorUtils::INotifyOnDataTableChanged*>& Listeners()
{
	static TArray<FDataTableEditorUtils::INotifyOnDataTableChanged*> Registered;
	return Registered;
}
} // namespace

FDataTableEditorUtils::INotifyOnDataTableChanged::INotifyOnDataTableChanged()
{
	Listeners().Add(this);
}

FDataTableEditorUtils::INotifyOnDataTableChanged::~INotifyOnDataTableChanged()
{
	Listeners().Remove(this);
}

void FDataTableEditorUtils::BroadcastPostChange(UDataTable* DataTable, EDataTableChangeInfo Info)
{
	if (!IsValid(DataTable))
	{
		return;
	}
	DataTable->HandleDataTableChanged();
	// A listener may go away while others hear the change: each is called only while registered.
	const TArray<INotifyOnDataTableChanged*> Snapshot = Listeners();
	for (INotifyOnDataTableChanged* Listener : Snapshot)
	{
		if (Listeners().Contains(Listener))
		{
			Listener->PostChange(DataTable, Info);
		}
	}
}
