#pragma once


#include <atomic>
#include <memory>

// Tells whether the object it was taken from is still alive, without keeping it alive. It shares
// the object's small lifetime token rather than the object, so the token outlives the object for as
// long as a handle needs to read it, and asking is one load: no lock on the token's counts, which
// would serialise the memory accesses of a walk over thousands of weak pointers.
class FWeakReferenceHandle
{
public:
	FWeakReferenceHandle() = default;

	bool IsAlive() const { return AliveToken && AliveToken->load(std::memory_order_acquire); }

private:
	friend class FWeakReferenceTarget;
	explicit FWeakReferenceHandle(std::shared_ptr<const std::atomic<bool>> InAliveToken) : AliveToken(std::move(InAliveToken)) {}

	std::shared_ptr<const std::atomic<bool>> AliveToken;
};

// Base of objects that others may refer to weakly: delegate bindings made with CreateUObject, and
// the object system's weak pointers. An object's lifetime can end before its
// memory is freed: the object system calls EndLifetime when it destroys an object or marks it as
// garbage and frees the memory later, and every weak reference sees the end at once.
class FWeakReferenceTarget
{
public:
	FWeakReferenceTarget() : AliveToken(std::make_shared<std::atomic<bool>>(true)) {}
	// Objects are made and duplicated by the object system, never copied: a copy would share the
	// lifetime of its original.
	FWeakReferenceTarget(const FWeakReferenceTarget&) = delete;
	FWeakReferenceTarget& operator=(const FWeakReferenceTarget&) = delete;

	FWeakReferenceHandle GetWeakReferenceHandle() const { return FWeakReferenceHandle(AliveToken); }

protected:
	// Not virtual: objects are never deleted through this base.
	~FWeakReferenceTarget() { EndLifetime(); }

	void EndLifetime() { AliveToken->store(false, std::memory_order_release); }

private:
	std::shared_ptr<std::atomic<bool>> AliveToken;
};
