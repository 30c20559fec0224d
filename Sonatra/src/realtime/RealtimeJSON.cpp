#include <sonatra/realtime/RealtimeJSON.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

std::optional<std::string> RealtimeJSON::string(const base::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) {
        std::string text = base::trimmed(value->get_ref<const std::string&>());
        if (text.empty()) return std::nullopt;
        return text;
    }
    if (value->is_object()) {
        for (const char* key : {"text", "transcript", "message", "detail"})
            if (auto text = string(member(*value, {key}))) return text;
        return std::nullopt;
    }
    if (value->is_array())
        for (const auto& element : *value)
            if (auto text = string(&element)) return text;
    return std::nullopt;
}

std::optional<bool> RealtimeJSON::boolean(const base::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    if (!value->is_string()) return std::nullopt;
    const std::string word = base::lowercased(base::trimmed(value->get_ref<const std::string&>()));
    if (word == "true" || word == "yes" || word == "final" || word == "1") return true;
    if (word == "false" || word == "no" || word == "0") return false;
    return std::nullopt;
}

const base::Json* RealtimeJSON::member(const base::Json& value, std::initializer_list<std::string_view> keys) {
    const base::Json* current = &value;
    for (auto key : keys) {
        if (!current->is_object()) return nullptr;
        const auto found = current->find(key);
        if (found == current->end()) return nullptr;
        current = &*found;
    }
    return current;
}

std::optional<base::Json> RealtimeJSON::object(std::string_view message) {
    try {
        base::Json value = base::parseJson(message);
        if (value.is_object()) return value;
    } catch (const base::DecodingError&) {
    }
    return std::nullopt;
}

}  // namespace sonatra
