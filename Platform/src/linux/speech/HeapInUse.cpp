/*
 * Asks the allocator that the build really uses, the sanitizer's or glibc's, for the bytes
 * allocated right now.
 */
#include "HeapInUse.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MIRELUNE_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MIRELUNE_SANITIZER_HEAP 1
#endif
#endif

#ifdef MIRELUNE_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace platform::linux_backend {

std::uint64_t heapBytesInUse() {
#ifdef MIRELUNE_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // uordblks leaves out the blocks malloc mapped on their own, so hblkhd adds them.
    return heap.uordblks + heap.hblkhd;
#endif
}

}  // namespace platform::linux_backend
