#pragma once

#include "UObject/Object.h"

class AActor;
class UWorld;

// The actors of one level, in the order they were added.
class ULevel : public UObject
{
	DECLARE_CLASS(ULevel, UObject)

	UWorld* GetWorld() const;
	// May hold actors that are being destroyed; skip those that are not valid.
	const TArray<AActor*>& GetActors() const { return Actors; }

	void AddReferencedObjects(FReferenceVisitor& Visitor) override;

private:
	friend class UWorld;

	TArray<AActor*> Actors;
};
