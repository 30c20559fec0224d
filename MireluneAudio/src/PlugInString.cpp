/*
 * Implements a reference-counted string in one malloc block, the characters following the header.
 * Create hands out the first reference, and the Release that drops the last one frees the block.
 */
#include <mireluneaudio/PlugInString.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mireluneaudio {

// Every object handed out starts with its type tag, so a handle can be told apart from others.
struct PlugInStringObject {
    // Must stay the first field, since PlugInStringIsString reads the tag from the start of the
    // handle.
    std::uint32_t typeTag;
    mutable std::atomic<std::uint32_t> references;
    std::size_t length;
    char text[1];
};

namespace {
constexpr std::uint32_t stringTypeTag = 0x70737472;  // 'pstr'
}

PlugInString PlugInStringCreate(std::string_view text) {
    // The extra byte holds the terminator, so a 3-character text needs the header plus 4 bytes.
    void* memory = std::malloc(offsetof(PlugInStringObject, text) + text.size() + 1);
    if (!memory) return nullptr;
    auto* string = new (memory) PlugInStringObject{stringTypeTag, {1}, text.size(), {}};
    std::memcpy(string->text, text.data(), text.size());
    string->text[text.size()] = '\0';
    return string;
}

PlugInString PlugInStringRetain(PlugInString string) {
    if (string) string->references.fetch_add(1, std::memory_order_relaxed);
    return string;
}

void PlugInStringRelease(PlugInString string) {
    // fetch_sub returns the count before the drop, so 1 means this was the last reference.
    if (!string || string->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    string->~PlugInStringObject();
    std::free(const_cast<PlugInStringObject*>(string));
}

// Null gives false; any other handle must point at 4 or more readable bytes.
bool PlugInStringIsString(const void* handle) {
    std::uint32_t tag = 0;
    if (handle) std::memcpy(&tag, handle, sizeof tag);
    return tag == stringTypeTag;
}

std::string_view PlugInStringText(PlugInString string) { return {string->text, string->length}; }

std::uint32_t PlugInStringRetainCount(PlugInString string) {
    return string->references.load(std::memory_order_relaxed);
}

int PlugInStringCompare(PlugInString string, std::string_view text) {
    return PlugInStringText(string).compare(text);
}

}  // namespace mireluneaudio
