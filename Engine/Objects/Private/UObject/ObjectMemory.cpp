#include "UObject/Object.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr bool bPoolObjects = false; // the sanitizer must see every object's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool bPoolObjects = false;
#else
constexpr bool bPoolObjects = true;
#endif
#else
constexpr bool bPoolObjects = true;
#endif

// Blocks of huge pages carved into objects, with a free list per size: an object's memory is
// reused by the next object of its size and never goes back to the system.
class FObjectMemory
{
public:
	static FObjectMemory& Get()
	{
		static FObjectMemory* const Memory = new FObjectMemory; // outlives every object
		return *Memory;
	}

	void* Allocate(size_t Size)
	{
		const size_t Rounded = RoundUp(Size);
		if (Rounded > LargestPooled)
		{
			return ::operator new(Size);
		}
		std::lock_guard Lock(Mutex);
		std::vector<void*>& Free = FreeLists[Rounded / Granule];
		if (!Free.empty())
		{
			void* Pointer = Free.back();
			Free.pop_back();
			return Pointer;
		}
		if (static_cast<size_t>(End - Cursor) < Rounded)
		{
			NewBlock();
		}
		void* Pointer = Cursor;
		Cursor += Rounded;
		return Pointer;
	}

	void Free(void* Pointer, size_t Size)
	{
		const size_t Rounded = RoundUp(Size);
		if (Rounded > LargestPooled)
		{
			::operator delete(Pointer);
			return;
		}
		std::lock_guard Lock(Mutex);
		FreeLists[Rounded / Granule].push_back(Pointer);
	}

private:
	static constexpr size_t Granule = 16;
	static constexpr size_t LargestPooled = 16 * 1024;
	static constexpr size_t HugePage = 2 * 1024 * 1024;
	static constexpr size_t BlockSize = 16 * HugePage;

	static size_t RoundUp(size_t Size) { return (Size + Granule - 1) / Granule * Granule; }

	void NewBlock()
	{
		// Reserved without backing, aligned to a huge page; pages are backed as objects reach them.
		void* Mapping = mmap(nullptr, BlockSize + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
		if (Mapping == MAP_FAILED)
		{
			throw std::bad_alloc();
		}
		const uintptr_t Aligned = (reinterpret_cast<uintptr_t>(Mapping) + HugePage - 1) / HugePage * HugePage;
		Cursor = reinterpret_cast<char*>(Aligned);
		End = Cursor + BlockSize;
		madvise(Cursor, BlockSize, MADV_HUGEPAGE);
	}

	std::mutex Mutex;
	std::vector<std::vector<void*>> FreeLists = std::vector<std::vector<void*>>(LargestPooled / Granule + 1);
	char* Cursor = nullptr;
	char* End = nullptr;
};
} // namespace

void* UObject::operator new(size_t Size)
{
	return bPoolObjects ? FObjectMemory::Get().Allocate(Size) : ::operator new(Size);
}

void UObject::operator delete(void* Pointer, size_t Size)
{
	if (bPoolObjects)
	{
		FObjectMemory::Get().Free(Pointer, Size);
	}
	else
	{
		::operator delete(Pointer, Size);
	}
}
