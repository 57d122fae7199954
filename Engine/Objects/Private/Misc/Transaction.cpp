#include "Misc/Transaction.h"

#include "UObject/Object.h"

ITransaction* GUndo = nullptr;

namespace
{
class FRecordingTransaction : public ITransaction
{
public:
	bool SaveObject(UObject* Object) override
	{
		if (!Record.Objects.Contains(TWeakObjectPtr<UObject>(Object)))
		{
			Record.Objects.Add(Object);
		}
		return true;
	}

	FTransactionRecord Record;
};

FRecordingTransaction* GOpenTransaction = nullptr;

TArray<FTransactionRecord>& History()
{
	static TArray<FTransactionRecord> Records;
	return Records;
}
} // namespace

FScopedTransaction::FScopedTransaction(const FText& Description) : bOutermost(GOpenTransaction == nullptr)
{
	if (bOutermost)
	{
		GOpenTransaction = new FRecordingTransaction();
		GOpenTransaction->Record.Description = Description;
		GUndo = GOpenTransaction;
	}
}

FScopedTransaction::~FScopedTransaction()
{
	if (!bOutermost)
	{
		return;
	}
	if (!GOpenTransaction->Record.Objects.IsEmpty())
	{
		History().Add(std::move(GOpenTransaction->Record));
	}
	delete GOpenTransaction;
	GOpenTransaction = nullptr;
	GUndo = nullptr;
}

const TArray<FTransactionRecord>& FScopedTransaction::GetHistory()
{
	return History();
}
