#include <mirelunefeature/dashboard/VoiceRequestTimings.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace mirelunefeature {

namespace {

constexpr std::string_view linePrefix = "VoiceRequestTimings:";

using Values = std::map<std::string, std::string, std::less<>>;

// Stamps to the microsecond, in the same form whatever the user's locale.
std::string numberText(double value) {
    char buffer[48];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
    return std::string(buffer, end);
}
std::string numberText(std::int64_t value) { return std::to_string(value); }

template <class Number>
std::optional<Number> numberFrom(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class Record>
void appendFields(std::string& line, const Record& record) {
    base::forEachField<Record>([&](const auto& field) {
        const auto& value = record.*field.member;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::optional<sondrift::RemoteCaptureTimings>>) {
            if (value) appendFields(line, *value);
        } else if constexpr (std::is_same_v<Value, std::optional<double>>) {
            if (value) line.append(" ").append(field.name).append("=").append(numberText(*value));
        } else {
            line.append(" ").append(field.name).append("=").append(numberText(value));
        }
    });
}

// Reads the fields of `record` that `values` names; false when one of them is no number.
template <class Record>
bool readFields(const Values& values, Record& record) {
    bool readable = true;
    base::forEachField<Record>([&](const auto& field) {
        auto& value = record.*field.member;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::optional<sondrift::RemoteCaptureTimings>>) {
            sondrift::RemoteCaptureTimings capture;
            bool named = false;
            base::forEachField<sondrift::RemoteCaptureTimings>([&](const auto& inner) { named = named || values.contains(inner.name); });
            if (named && readFields(values, capture)) value = capture;
            readable = readable && (!named || value);
        } else {
            const auto found = values.find(field.name);
            if (found == values.end()) return;
            using Number = std::conditional_t<std::is_same_v<Value, std::optional<double>>, double, Value>;
            const auto number = numberFrom<Number>(found->second);
            if (number)
                value = *number;
            else
                readable = false;
        }
    });
    return readable;
}

}  // namespace

std::string voiceRequestTimingsLine(const VoiceRequestTimings& timings) {
    std::string line(linePrefix);
    appendFields(line, timings);
    return line;
}

std::optional<VoiceRequestTimings> parseVoiceRequestTimingsLine(const std::string& line) {
    if (!line.starts_with(linePrefix)) return std::nullopt;
    Values values;
    std::istringstream words(line.substr(linePrefix.size()));
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos) return std::nullopt;
        values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    VoiceRequestTimings timings;
    if (!readFields(values, timings)) return std::nullopt;
    return timings;
}

}  // namespace mirelunefeature
