// ModelScope's file list is outside input: decoding may only fail with a decoding error.
#include <sonatra/models/ModelScopeFileList.h>

#include <base/Error.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sonatra::decodeModelScopeFileList(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const base::DecodingError&) {
    }
    return 0;
}
