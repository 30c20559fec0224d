// Desktop entry files are written by whatever package installed them.
#include <platform/DesktopEntry.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entry = platform::DesktopEntry::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& group : entry.groups()) {
        for (const auto& [key, raw] : group.entries) {
            auto value = entry.value(group.name, key);
            if (!value || value->size() > raw.size()) std::abort();
        }
        (void)entry.localizedValue(group.name, "Name", "de_AT.UTF-8@euro");
    }
    (void)platform::DesktopApplications::application(entry, "/x/fuzz.desktop", "de");
    return 0;
}
