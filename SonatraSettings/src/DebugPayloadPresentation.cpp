/*
 * Prepares a payload for display: it is pretty-printed as JSON if that is wanted and it is small
 * enough, then cut to characterLimit, with the footer explaining a skipped step or a cut. Counting
 * and cutting must agree on what one character is, or the footer would not match the text. For a
 * missing or blank payload the constructor returns before it sets either field.
 */
#include <sonatrasettings/DebugPayloadPresentation.h>

#include <base/Error.h>
#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/NumberFormatter.h>
#include <base/Text.h>

#include <algorithm>
#include <string_view>

namespace sonatrasettings {
namespace {

// Payloads are mostly ASCII, where each byte is one character except a CR LF pair; counting
// those directly keeps a megabyte body out of the break iterator.
bool isAllASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool crlfAt(std::string_view text, std::size_t offset) {
    return offset + 1 < text.size() && text[offset] == '\r' && text[offset + 1] == '\n';
}

std::size_t payloadCharacterCount(std::string_view text) {
    if (!isAllASCII(text)) return base::graphemeCount(text);
    // A CR LF pair counts once: "a\r\nb" has 4 bytes and one pair, so 3 characters.
    std::size_t pairs = 0;
    for (std::size_t offset = 0; offset < text.size(); ++offset) pairs += crlfAt(text, offset);
    return text.size() - pairs;
}

std::string payloadCharacterPrefix(std::string_view text, std::size_t count) {
    if (!isAllASCII(text)) return base::graphemePrefix(text, count);
    std::size_t end = 0;
    // Steps over a CR LF pair as a whole, so the cut cannot fall inside it: 2 characters of
    // "a\r\nb" end at byte 3. A count beyond the end gives the whole text.
    for (std::size_t passed = 0; passed < count && end < text.size(); ++passed) end += crlfAt(text, end) ? 2 : 1;
    return std::string(text.substr(0, end));
}

std::optional<std::string> prettyPrinted(const std::optional<std::string>& payload, bool sortedKeys) {
    if (!payload) return std::nullopt;
    const std::string trimmedPayload = base::trimmed(*payload);
    // A blank payload comes back with its whitespace, not trimmed.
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
    if (!payload || base::isBlank(*payload)) return;
    std::string shown = *payload;
    std::optional<std::string> note;
    if (shouldPrettyPrintJSON) {
        // The limit applies to the bytes before formatting. The result can be dereferenced because
        // prettyPrinted() returns no value only for a missing payload.
        if (payload->size() <= prettyPrintByteLimit)
            shown = *prettyPrintedDebugJSON(payload);
        else
            note = "JSON prettify skipped because the response is larger than 5 KB.";
    }
    // Counted after formatting, so added indentation uses up part of the limit.
    const std::size_t characters = payloadCharacterCount(shown);
    if (characters <= characterLimit) {
        text = std::move(shown);
        footer = std::move(note);
        return;
    }
    text = payloadCharacterPrefix(shown, characterLimit);
    const std::string notice = "Showing the first " + base::formatInteger(static_cast<std::int64_t>(characterLimit)) + " of " +
                               base::formatInteger(static_cast<std::int64_t>(characters)) + " characters to keep the debugger responsive.";
    // Both notes appear when a payload is over the byte limit and its characters are over the
    // other one.
    footer = note ? *note + " " + notice : notice;
}

}  // namespace sonatrasettings
