#pragma once

#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Walks the actors of class T in a world's level, in level order, skipping actors being
// destroyed. Actors spawned while walking are not visited.
template <typename T = AActor>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* World, UClass* Class = T::StaticClass())
	{
		if (World && World->GetCurrentLevel())
		{
			for (AActor* Actor : World->GetCurrentLevel()->GetActors())
			{
				if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsA(Class))
				{
					Actors.Add(Actor);
				}
			}
		}
		SkipInvalid();
	}

	explicit operator bool() const { return Index < Actors.Num(); }
	T* operator*() const { return static_cast<T*>(Actors[Index].Get()); }
	T* operator->() const { return **this; }
	TActorIterator& operator++()
	{
		++Index;
		SkipInvalid();
		return *this;
	}

private:
	// An actor destroyed by the loop body is not visited any more.
	void SkipInvalid()
	{
		while (Index < Actors.Num() && (!Actors[Index].IsValid() || Actors[Index]->IsActorBeingDestroyed()))
		{
			++Index;
		}
	}

	TArray<TWeakObjectPtr<AActor>> Actors;
	int32 Index = 0;
};
