#include <base/JsonCoding.h>

#include <algorithm>


namespace base {
namespace {

nlohmann::json sortedCopy(const Json& value) {
    if (value.is_object()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : value.items()) object[key] = sortedCopy(element);
        return object;
    }
    if (value.is_array()) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) array.push_back(sortedCopy(element));
        return array;
    }
    switch (value.type()) {
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: return value.get<std::uint64_t>();
    case Json::value_t::number_float: return value.get<double>();
    default: return nullptr;
    }
}

std::string escapeSlashes(const std::string& text) {
    // A "/" only ever appears inside strings in serialised JSON, so a plain replace is exact.
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The reader and writer recurse once per level, so a document from outside nested deeply
// enough would exhaust the stack; such documents are refused before they are read.
constexpr std::size_t maximumNestingDepth = 512;

bool nestsTooDeeply(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maximumNestingDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 9: syntax
// error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '...'". What
// the reader found stays; the position (given as an offset instead) and the echo of the input
// (raw bytes of a document that may be neither text nor ours to log) go.
std::string parserReason(std::string_view what) {
    if (what.starts_with("[json.exception.")) what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
    if (const auto dash = what.find(" - "); what.starts_with("parse error") && dash != std::string_view::npos)
        what.remove_prefix(dash + 3);
    std::string reason(what);
    if (const auto echo = reason.find("; last read: '"); echo != std::string::npos) {
        const auto expected = reason.find("'; expected ", echo);
        reason.erase(echo, expected == std::string::npos ? std::string::npos : expected + 1 - echo);
    }
    return reason;
}

}  // namespace

Json parseJson(std::string_view text) {
    if (nestsTooDeeply(text)) throw DecodingError::dataCorrupted("The given data was not valid JSON: too many nested arrays or dictionaries.");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // The error's byte count includes the offending byte.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        throw DecodingError::dataCorrupted("The given data was not valid JSON: " + parserReason(error.what()) + " at offset " +
                                           std::to_string(offset) + ".");
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError::dataCorrupted("The given data was not valid JSON: " + parserReason(error.what()) + ".");
    }
}

Json parseJsonDocument(std::string_view text) {
    Json document = parseJson(text);
    if (!document.is_object() && !document.is_array())
        throw DecodingError::dataCorrupted("The given data was not valid JSON: the top level is neither an array nor a dictionary.");
    return document;
}

std::string writeJson(const Json& value, JsonWriteOptions options) {
    const int indent = options.pretty ? 2 : -1;
    const auto onBadText = options.strictUTF8 ? Json::error_handler_t::strict : Json::error_handler_t::replace;
    std::string text;
    try {
        text = options.sortedKeys ? sortedCopy(value).dump(indent, ' ', false, onBadText) : value.dump(indent, ' ', false, onBadText);
    } catch (const nlohmann::json::type_error& error) {
        throw EncodingError(std::string("The text is not valid UTF-8: ") + error.what());
    }
    return options.escapeSlashes ? escapeSlashes(text) : text;
}

std::string jsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "Dictionary";
    case Json::value_t::array: return "Array";
    case Json::value_t::string: return "String";
    case Json::value_t::boolean: return "Bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "Int";
    case Json::value_t::number_float: return "Double";
    default: return "Data";
    }
}

const Json& requireObject(const Json& value) {
    if (!value.is_object()) throw DecodingError::typeMismatch("Dictionary", jsonTypeName(value));
    return value;
}

const Json& requireArray(const Json& value) {
    if (!value.is_array()) throw DecodingError::typeMismatch("Array", jsonTypeName(value));
    return value;
}

namespace detail {

void throwNumberDoesNotFit(const Json& value, const char* type) {
    throw DecodingError::dataCorrupted("Parsed JSON number <" + value.dump() + "> does not fit in " + type + ".");
}

void throwInvalidRawValue(const Json& value) {
    throw DecodingError::dataCorrupted("Cannot initialize from invalid String value " + value.get<std::string>());
}

std::string indexComponent(std::size_t index) { return "Index " + std::to_string(index); }

}  // namespace detail

DecodedCase decodeCase(const Json& value, std::span<const std::string_view> caseNames) {
    requireObject(value);
    std::optional<std::size_t> found;
    std::size_t matches = 0;
    std::size_t index = 0;
    for (auto name : caseNames) {
        if (value.contains(name)) {
            found = index;
            ++matches;
        }
        ++index;
    }
    if (matches != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    const auto caseName = std::string(caseNames[*found]);
    const Json& payload = value.at(caseName);
    if (!payload.is_object())
        throw DecodingError::typeMismatch("Dictionary", jsonTypeName(payload)).prefixed(caseName);
    return {*found, payload};
}

Json encodeCase(std::string_view caseName, Json payload) {
    Json object = Json::object();
    object[std::string(caseName)] = std::move(payload);
    return object;
}

}  // namespace base
