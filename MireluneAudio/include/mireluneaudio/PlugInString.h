#pragma once

// The plug-in's string values: an 8-byte handle to an immutable, reference-counted UTF-8 text.
// A property answer hands out a new string with one reference; the caller releases it.
#include <cstdint>
#include <string_view>

namespace mireluneaudio {

struct PlugInStringObject;
using PlugInString = const PlugInStringObject*;
static_assert(sizeof(PlugInString) == 8);

// A new string holding a copy of `text`, with one reference.
PlugInString PlugInStringCreate(std::string_view text);
PlugInString PlugInStringRetain(PlugInString string);
// Drops one reference; the last one frees the string. A null handle is ignored.
void PlugInStringRelease(PlugInString string);

// Whether `handle` is a string: it reads the type tag every plug-in object starts with.
bool PlugInStringIsString(const void* handle);
std::string_view PlugInStringText(PlugInString string);
std::uint32_t PlugInStringRetainCount(PlugInString string);
// Byte-wise order of the two texts, like strcmp: negative, 0 or positive.
int PlugInStringCompare(PlugInString string, std::string_view text);

}  // namespace mireluneaudio
