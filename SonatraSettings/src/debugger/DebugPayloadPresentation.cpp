/*
 * Turns a raw payload into text short enough to display, plus a footer saying what was left out or
 * skipped. Formatting comes first and the character limit is applied to its result, so indentation
 * counts towards the limit. Failed parsing is not an error here: the payload is then shown
 * unchanged.
 */
#include <sonatrasettings/debugger/DebugPayloadPresentation.h>

#include <base/Error.h>
#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/NumberFormatter.h>
#include <base/Text.h>


namespace sonatrasettings {
namespace {

// Gives no value only for a missing payload; blank or unparsable input comes back untrimmed, as it
// was passed.
std::optional<std::string> prettyPrinted(const std::optional<std::string>& payload, bool sortedKeys) {
    if (!payload) return std::nullopt;
    const std::string trimmedPayload = base::trimmed(*payload);
    if (trimmedPayload.empty()) return payload;
    try {
        const base::Json document = base::parseJsonDocument(trimmedPayload);
        return base::writeJson(document, {.pretty = true, .sortedKeys = sortedKeys, .strictUTF8 = true});
    } catch (const std::exception&) {
        // Not an object or array, or text that is not UTF-8: shown as it came.
        return payload;
    }
}

}  // namespace

std::optional<std::string> prettyPrintedDebugJSON(const std::optional<std::string>& payload) { return prettyPrinted(payload, false); }

std::optional<std::string> prettyPrintedJSON(const std::optional<std::string>& payload) { return prettyPrinted(payload, true); }

DebugPayloadPresentation::DebugPayloadPresentation(const std::optional<std::string>& payload, bool shouldPrettyPrintJSON) {
    // A missing or blank payload leaves text and footer as their defaults.
    if (!payload || base::isBlank(*payload)) return;
    std::string shown = *payload;
    std::optional<std::string> note;
    if (shouldPrettyPrintJSON) {
        // This limit is measured in bytes of the raw payload, while the later one counts graphemes
        // of the shown text. The dereference holds because a present payload always yields a
        // value.
        if (payload->size() <= prettyPrintByteLimit)
            shown = *prettyPrintedDebugJSON(payload);
        else
            note = "JSON prettify skipped because the response is larger than 5 KB.";
    }
    const std::size_t characters = base::graphemeCount(shown);
    if (characters <= characterLimit) {
        text = std::move(shown);
        footer = std::move(note);
        return;
    }
    text = base::graphemePrefix(shown, characterLimit);
    const std::string notice = "Showing the first " + base::formatInteger(static_cast<std::int64_t>(characterLimit)) + " of " +
                               base::formatInteger(static_cast<std::int64_t>(characters)) + " characters to keep the debugger responsive.";
    // Both notes can apply at once, and are then joined with the skipped formatting first.
    footer = note ? *note + " " + notice : notice;
}

}  // namespace sonatrasettings
