// Counts every allocation through operator new in the test process, so a test can tell that a
// stretch of code allocated nothing. Every form is replaced, so sanitizers see matching pairs.
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace mireluneaudio::testing {

std::atomic<std::uint64_t> allocationCount{0};

}  // namespace mireluneaudio::testing

namespace {

void* allocate(std::size_t size) {
    mireluneaudio::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
