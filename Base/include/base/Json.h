#pragma once

// The system's JSON value. Public headers include only this forward form; implementation
// files that read or write documents include <base/JsonCoding.h>.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace base {

// Keys keep the order in which they were written, so records come out in declaration order
// (see <base/JsonObject.h>).
template <class Key, class T, class IgnoredLess, class Allocator>
class JsonObject;
using Json = nlohmann::basic_json<JsonObject>;

struct JsonWriteOptions {
    bool pretty = false;          // two-space indent
    bool sortedKeys = false;      // keys of every object in code-point order
    bool escapeSlashes = false;   // "/" written as "\/"
    bool strictUTF8 = false;      // text that is not UTF-8 throws EncodingError instead of being replaced
};

// Parses a whole document; anything that is not JSON throws DecodingError (dataCorrupted).
Json parseJson(std::string_view text);
// Parses as parseJson does, but only an object or an array may stand at the top level; a bare
// scalar fails as DecodingError (dataCorrupted).
Json parseJsonDocument(std::string_view text);
std::string writeJson(const Json& value, JsonWriteOptions options = {});

}  // namespace base
