#pragma once

#include "HAL/Platform.h"

#include <atomic>
#include <functional>

// check() is fatal: the process cannot go on in a state the code does not allow.
// ensure() is not: it reports the broken expectation (message and call stack, the first time each
// site fires in a process) and lets execution continue, returning the expression's value.
struct FDebug
{
	[[noreturn]] static void AssertFailed(const char* Expression, const char* File, int32 Line, const char* Format = nullptr, ...)
		CORVANE_PRINTF_FORMAT(4, 5);

	// Returns false so that `if (!ensure(x))` reads naturally.
	static bool EnsureFailed(std::atomic<bool>& bSiteFiredBefore, const char* Expression, const char* File, int32 Line, const char* Format = nullptr, ...)
		CORVANE_PRINTF_FORMAT(5, 6);

	// Listeners hear every failed ensure, also the repeated ones that are no longer logged. Tests
	// count the ensures they provoke with them.
	using FEnsureListener = std::function<void(const char* Expression, const char* Message)>;
	static int32 AddEnsureListener(FEnsureListener Listener);
	static void RemoveEnsureListener(int32 Handle);
};

#define CORVANE_ENSURE_SITE() ([]() -> std::atomic<bool>& { static std::atomic<bool> bFired{false}; return bFired; }())

#define ensure(InExpression) \
	(LIKELY(!!(InExpression)) || ::FDebug::EnsureFailed(CORVANE_ENSURE_SITE(), #InExpression, __FILE__, __LINE__))

#define ensureMsgf(InExpression, InFormat, ...) \
	(LIKELY(!!(InExpression)) || ::FDebug::EnsureFailed(CORVANE_ENSURE_SITE(), #InExpression, __FILE__, __LINE__, InFormat, ##__VA_ARGS__))

#define check(InExpression) \
	do { if (UNLIKELY(!(InExpression))) { ::FDebug::AssertFailed(#InExpression, __FILE__, __LINE__); } } while (0)

#define checkf(InExpression, InFormat, ...) \
	do { if (UNLIKELY(!(InExpression))) { ::FDebug::AssertFailed(#InExpression, __FILE__, __LINE__, InFormat, ##__VA_ARGS__); } } while (0)

#define verify(InExpression) check(InExpression)
#define checkNoEntry() ::FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
