// Stored shortcuts come from settings files and imported snapshots, so any bytes may reach the
// decoder. A bad document must end in a DecodingError; anything else escaping is a crash. A
// document that decodes must name itself safely and write back to a form that decodes to the
// same value.
#include <keyvarn/ShortcutKey.h>

#include <base/JsonCoding.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    keyvarn::ShortcutKey shortcut;
    try {
        shortcut = base::decode<keyvarn::ShortcutKey>(base::parseJson(text));
    } catch (const base::DecodingError&) {
        return 0;
    }
    // Decoded values flow straight into the names shown in settings and menus.
    (void)shortcut.displayString();
    (void)shortcut.inputKeycapLabel();
    (void)shortcut.modifierKeycaps(true);
    (void)shortcut.menuItemKeyEquivalent();

    const auto written = base::writeJson(base::encode(shortcut));
    if (base::decode<keyvarn::ShortcutKey>(base::parseJson(written)) != shortcut) std::abort();
    return 0;
}
