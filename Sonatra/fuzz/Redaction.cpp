// Redaction runs on every reply and header text: it never fails, and redacting again changes nothing.
#include <sonatra/runtime/SecretRedactor.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto once = sonatra::SecretRedactor::redact(std::string_view(reinterpret_cast<const char*>(data), size));
    if (sonatra::SecretRedactor::redact(once) != once) std::abort();
    return 0;
}
