/*
 * Splits a raw error message into the full text, any JSON found inside it and a short summary. The
 * text is first trimmed and unwrapped, then searched for a JSON payload. The summary is the
 * message the payload carries, or failing that the text before the payload, or failing that the
 * whole text. Parsing failures are absorbed along the way, so malformed JSON still leaves
 * something to show.
 */
#include <keelbase/presentation/StructuredErrorPresentation.h>

#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

namespace keelbase {
namespace {

// Unwraps the default description of an unsupported-provider error around the provider's text.
std::string normalizedMessage(std::string_view raw) {
    std::string text = base::trimmed(raw);
    constexpr std::string_view prefix = "unsupportedProvider(\"";
    constexpr std::string_view suffix = "\")";
    if (text.starts_with(prefix) && text.ends_with(suffix)) {
        std::string inner = text.substr(prefix.size());
        // The prefix and suffix can share one quote, as in unsupportedProvider("), which leaves a
        // single character here. The size test keeps the subtraction from wrapping around.
        return inner.size() < 2 ? std::string() : inner.substr(0, inner.size() - 2);
    }
    return text;
}

std::optional<base::Json> parsedDocument(std::string_view text) {
    try {
        base::Json document = base::parseJson(text);
        // Bare scalars such as a number or a string are refused, since only containers count as a
        // payload.
        if (document.is_object() || document.is_array()) return document;
    } catch (const base::Error&) {
    }
    return std::nullopt;
}

std::optional<std::string> extractJSONText(const std::string& message) {
    // Takes the span from the first opening to the last closing brace, so text on either side is
    // dropped. If the span does not parse it is returned as it stands, which is why the
    // constructor parses the result again.
    const auto first = message.find('{');
    const auto last = message.rfind('}');
    if (first == std::string::npos || last == std::string::npos || last < first) return std::nullopt;
    std::string candidate = message.substr(first, last - first + 1);
    if (auto document = parsedDocument(candidate)) {
        try {
            return base::writeJson(*document, {.pretty = true, .sortedKeys = true});
        } catch (const std::exception&) {
        }
    }
    return candidate;
}

// Looks for a non-empty message at this level before descending, so an outer message beats a
// nested one. Only nested objects are followed; an array under "errors" is passed over.
std::optional<std::string> apiMessage(const base::Json& object) {
    for (const char* key : {"message", "error_message"}) {
        auto found = object.find(key);
        if (found != object.end() && found->is_string() && !found->get_ref<const std::string&>().empty())
            return found->get<std::string>();
    }
    for (const char* key : {"error", "errors"}) {
        auto found = object.find(key);
        if (found != object.end() && found->is_object())
            if (auto message = apiMessage(*found)) return message;
    }
    return std::nullopt;
}

std::optional<std::string> summaryWithoutJSONPayload(const std::string& message) {
    std::optional<base::RegexMatch> match;
    try {
        static const base::Regex payloadStart(": \\{");
        match = payloadStart.firstMatch(message);
    } catch (const base::Error&) {
        // A search that cannot be run counts as finding nothing.
    }
    if (!match) return message;
    std::string before = base::trimmed(std::string_view(message).substr(0, match->begin));
    // Nothing precedes the payload, so the constructor falls back to the full message instead of
    // an empty summary.
    if (before.empty()) return std::nullopt;
    return before;
}

}  // namespace

// rawJSON is computed from fullMessage, so fullMessage has to be declared first in the class.
StructuredErrorPresentation::StructuredErrorPresentation(std::string_view rawMessage)
    : fullMessage(normalizedMessage(rawMessage)), rawJSON(extractJSONText(fullMessage)) {
    if (rawJSON)
        if (auto document = parsedDocument(*rawJSON); document && document->is_object())
            if (auto message = apiMessage(*document)) {
                summary = *message;
                return;
            }
    summary = summaryWithoutJSONPayload(fullMessage).value_or(fullMessage);
}

}  // namespace keelbase
