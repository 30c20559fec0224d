/*
 * Fills the placeholders of a localized format in a single pass from left to right. With the
 * format \"%@ (%lld)\" and the arguments gpt and 3, the result is \"gpt (3)\".
 */
#include "LocalizedFormat.h"

#include <platform/ui/Appearance.h>

namespace scoutlane::detail {

std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments) {
    const std::string format = platform::ui::localized(key);
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size();) {
        const std::string_view rest = std::string_view(format).substr(i);
        const std::size_t placeholder = rest.starts_with("%@") ? 2 : rest.starts_with("%lld") ? 4 : 0;
        // Once the arguments run out, further placeholders are copied as they stand. Inserted text
        // is not scanned again, so a %@ inside an argument stays literal.
        if (placeholder > 0 && next < arguments.size()) {
            result += arguments[next++];
            i += placeholder;
        } else {
            result += format[i++];
        }
    }
    return result;
}

}  // namespace scoutlane::detail
