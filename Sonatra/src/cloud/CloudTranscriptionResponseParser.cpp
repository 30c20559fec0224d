#include <sonatra/cloud/CloudTranscriptionResponseParser.h>

#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>
#include <base/Utf8.h>

namespace sonatra {
namespace {

constexpr const char* textKeys[] = {"text", "transcript", "transcription", "utterance", "result_text"};
constexpr const char* containerKeys[] = {"result", "results", "data", "message", "output",
                                         "content", "choices", "alternatives", "segments", "utterances"};

std::string utf8Body(const base::Bytes& data) { return base::utf8Text(data).value_or(""); }

std::optional<base::Json> jsonDocument(std::string_view text) {
    try {
        return base::parseJsonDocument(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> textMember(const base::Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<double> numberMember(const base::Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

}  // namespace

std::optional<std::string> CloudTranscriptionResponseParser::extractText(const base::Json& value) const {
    if (value.is_string()) {
        auto text = base::trimmed(value.get<std::string>());
        return text.empty() ? std::nullopt : std::optional(text);
    }
    if (value.is_object()) {
        for (auto key : textKeys)
            if (auto text = textMember(value, key); text && !base::trimmed(*text).empty()) return base::trimmed(*text);
        for (auto key : containerKeys)
            if (auto found = value.find(key); found != value.end())
                if (auto text = extractText(*found)) return text;
        return std::nullopt;
    }
    if (value.is_array())
        for (const auto& element : value)
            if (auto text = extractText(element)) return text;
    return std::nullopt;
}

TranscriptionResult CloudTranscriptionResponseParser::parse(const base::Bytes& data) const {
    const auto body = utf8Body(data);
    const auto json = jsonDocument(body);
    TranscriptionResult result;
    result.text = base::trimmed(json ? extractText(*json).value_or("") : body);
    if (json && json->is_object()) {
        result.language = textMember(*json, "language");
        result.confidence = numberMember(*json, "confidence");
    }
    return result;
}

TranscriptionResult CloudTranscriptionResponseParser::parseDeepgram(const base::Bytes& data) const {
    const auto json = base::parseJsonDocument(utf8Body(data));
    TranscriptionResult result;
    if (!json.is_object()) return result;
    const base::Json* results = json.contains("results") && json["results"].is_object() ? &json["results"] : nullptr;
    const base::Json* channel = nullptr;
    const base::Json* alternative = nullptr;
    if (results && results->contains("channels") && (*results)["channels"].is_array() && !(*results)["channels"].empty() &&
        (*results)["channels"][0].is_object())
        channel = &(*results)["channels"][0];
    if (channel && channel->contains("alternatives") && (*channel)["alternatives"].is_array() && !(*channel)["alternatives"].empty() &&
        (*channel)["alternatives"][0].is_object())
        alternative = &(*channel)["alternatives"][0];
    if (alternative) {
        result.text = textMember(*alternative, "transcript").value_or("");
        result.confidence = numberMember(*alternative, "confidence");
    }
    for (const base::Json* holder : {alternative, channel, results})
        if (holder && !result.language) result.language = textMember(*holder, "detected_language");
    return result;
}

TranscriptionResult CloudTranscriptionResponseParser::parseStreamFragments(const base::Bytes& data) const {
    static const base::Regex lineBreaks(R"(\R)");
    const auto lines = lineBreaks.replacingAll(utf8Body(data), "\n");
    std::string joined;
    std::size_t start = 0;
    while (start < lines.size()) {
        const auto end = std::min(lines.find('\n', start), lines.size());
        auto line = base::trimmed(std::string_view(lines).substr(start, end - start));
        start = end + 1;
        if (line.starts_with("data:")) line = base::trimmed(std::string_view(line).substr(5));
        if (line.empty() || line == "[DONE]") continue;
        const auto json = jsonDocument(line);
        if (!json) continue;
        if (auto text = extractText(*json)) joined += (joined.empty() ? "" : " ") + *text;
    }
    return {base::trimmed(joined)};
}

}  // namespace sonatra
