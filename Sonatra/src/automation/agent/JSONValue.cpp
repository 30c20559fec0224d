#include <sonatra/automation/agent/JSONValue.h>

#include <base/JsonCoding.h>

namespace sonatra {

base::Json JSONValue::toJson() const {
    base::Json json;
    to_json(json, *this);
    return json;
}

void to_json(base::Json& json, const JSONValue& value) {
    struct Writer {
        base::Json& json;
        void operator()(const std::string& text) const { json = text; }
        // A non-finite number has no JSON form; it fails the document instead of becoming null.
        void operator()(double number) const { json = base::encode(number); }
        void operator()(bool flag) const { json = flag; }
        void operator()(const JSONValue::Object& members) const {
            json = base::Json::object();
            for (const auto& [key, member] : members) to_json(json[key], member);
        }
        void operator()(const JSONValue::Array& elements) const {
            json = base::Json::array();
            for (const auto& element : elements) to_json(json.emplace_back(), element);
        }
        void operator()(const JSONValue::Null&) const { json = nullptr; }
    };
    std::visit(Writer{json}, value.value);
}

void from_json(const base::Json& json, JSONValue& value) {
    if (json.is_null()) {
        value = JSONValue::null();
    } else if (json.is_boolean()) {
        value = JSONValue::boolean(json.get<bool>());
    } else if (json.is_number()) {
        value = JSONValue::number(base::decode<double>(json));
    } else if (json.is_string()) {
        value = JSONValue::string(json.get<std::string>());
    } else if (json.is_object()) {
        value = JSONValue::object(base::decode<JSONValue::Object>(json));
    } else {
        // The last attempt is the array, whose failure is the one reported.
        value = JSONValue::array(base::decode<JSONValue::Array>(json));
    }
}

}  // namespace sonatra
