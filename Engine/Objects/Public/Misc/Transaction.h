#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

// The open undo transaction, if any. Objects record themselves in it through Modify.
class ITransaction
{
public:
	virtual ~ITransaction() = default;
	// Returns whether the object was recorded.
	virtual bool SaveObject(UObject* Object) = 0;
};

extern ITransaction* GUndo;

// One entry of the undo history: what the user did and the objects it touched.
struct FTransactionRecord
{
	FText Description;
	TArray<TWeakObjectPtr<UObject>> Objects;
};

// Opens an undo transaction for its scope (nested scopes join the outer one) and adds it to the
// history when the outermost scope ends, if anything was recorded.
class FScopedTransaction
{
public:
	explicit FScopedTransaction(const FText& Description);
	~FScopedTransaction();
	FScopedTransaction(const FScopedTransaction&) = delete;
	FScopedTransaction& operator=(const FScopedTransaction&) = delete;

	// Lets tests see which transactions an edit opened, and what each was about.
	static const TArray<FTransactionRecord>& GetHistory();

private:
	bool bOutermost;
};
