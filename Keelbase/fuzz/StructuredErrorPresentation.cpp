// Arbitrary error texts through the error presentation: it must never throw or crash.
#include <keelbase/presentation/StructuredErrorPresentation.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const keelbase::StructuredErrorPresentation presentation(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)presentation;
    return 0;
}
