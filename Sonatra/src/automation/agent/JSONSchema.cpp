#include <sonatra/automation/agent/JSONSchema.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

// An object of string members named `required`, all of them required and no others allowed.
JSONSchema stringObject(const std::vector<std::string>& required) {
    JSONValue::Object properties;
    JSONValue::Array requiredNames;
    for (const auto& name : required) {
        properties[name] = JSONValue::object({{"type", JSONValue::string("string")}});
        requiredNames.push_back(JSONValue::string(name));
    }
    return {JSONValue::object({{"type", JSONValue::string("object")},
                               {"properties", JSONValue::object(std::move(properties))},
                               {"required", JSONValue::array(std::move(requiredNames))},
                               {"additionalProperties", JSONValue::boolean(false)}})};
}

}  // namespace

const JSONSchema& JSONSchema::transcriptionOutput() {
    static const JSONSchema schema = stringObject({"transcription"});
    return schema;
}

const JSONSchema& JSONSchema::scriptAutomationOutput() {
    static const JSONSchema schema = stringObject({"title", "command", "script"});
    return schema;
}

void to_json(base::Json& json, const JSONSchema& schema) { base::encodeFields(json, schema); }
void from_json(const base::Json& json, JSONSchema& schema) { base::decodeFields(json, schema); }

}  // namespace sonatra
