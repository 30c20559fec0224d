// The defaults file may be damaged or edited by hand. Reading it, reading every value and
// writing it back must never crash, whatever the bytes, and what a flush would write must read
// back with the same names. Reading and writing run without a file, so no input waits on a disk.
#include <platform/UserDefaults.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto defaults = platform::UserDefaults::fromFileContents(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!defaults) return 0;  // such a file is kept aside
    for (const auto& name : defaults->storedNames()) {
        (void)defaults->value(name);
        (void)defaults->doubleValue(name);
        (void)defaults->stringMap(name);
    }
    defaults->setString("Mirelune_AppTheme", "dark");
    const auto reread = platform::UserDefaults::fromFileContents(defaults->fileContents());
    if (!reread || reread->storedNames() != defaults->storedNames()) std::abort();
    return 0;
}
