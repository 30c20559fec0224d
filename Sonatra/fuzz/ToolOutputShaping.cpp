// Tool results come from outside programs: shaping them must never crash, and what it gives
// must keep the limits the model's prompt relies on.
#include <sonatra/automation/clients/AutomationToolOutput.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <cstdint>
#include <cstdlib>

namespace {

namespace output = sonatra::AutomationToolOutput;

// A cut string may exceed maximumTextLength by this much: one newline, three dots and the 11
// characters of the tag.
constexpr std::size_t cutMarkerLength = 15;  // "\n...<truncated>"

// Walks a shaped value from depth 0 at the root and aborts on the first broken limit. A value at
// maximumSanitizedDepth is still checked by kind; one level deeper just the placeholder may stand,
// which also bounds the recursion.
void checkWithinLimits(const base::Json& value, int depth) {
    if (depth > output::maximumSanitizedDepth) {
        if (value != "<omitted nested value>") std::abort();
        return;
    }
    if (value.is_string()) {
        if (base::graphemeCount(value.get_ref<const std::string&>()) > output::maximumTextLength + cutMarkerLength) std::abort();
    } else if (value.is_object()) {
        const bool isImage = value.contains("type") && value["type"] == "image";
        for (const auto& [key, member] : value.items()) {
            // Tested before the depth, so an image's data must be this marker even where other
            // members would be the nested placeholder.
            if (isImage && key == "data") {
                if (member != "<omitted image data>") std::abort();
            } else {
                checkWithinLimits(member, depth + 1);
            }
        }
    } else if (value.is_array()) {
        for (const auto& element : value) checkWithinLimits(element, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::Json value;
    try {
        value = base::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const base::DecodingError&) {
        return 0;
    }
    // Just the sanitized result is held to the limits; the calls after it get the parsed value and
    // need only return.
    checkWithinLimits(output::sanitizeJSON(value), 0);
    (void)output::browserTabID(value);
    if (value.is_object()) (void)output::browserTabIDFromToolResult(value);
    (void)output::jsonText(value);
    return 0;
}
