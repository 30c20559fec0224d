#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sonatra {

// Any JSON value, as callers describe the shape of a structured answer. Objects are maps, so
// equality and hashing ignore the order in which members were inserted. Its JSON form is the
// bare value; numbers are always doubles and true/false always Booleans.
struct JSONValue {
    struct Null {
        friend bool operator==(const Null&, const Null&) = default;
    };
    using Object = std::map<std::string, JSONValue>;
    using Array = std::vector<JSONValue>;

    std::variant<std::string, double, bool, Object, Array, Null> value{Null{}};

    static JSONValue string(std::string text) { return {std::move(text)}; }
    static JSONValue number(double number) { return {number}; }
    static JSONValue boolean(bool flag) { return {flag}; }
    static JSONValue object(Object members) { return {std::move(members)}; }
    static JSONValue array(Array elements) { return {std::move(elements)}; }
    static JSONValue null() { return {Null{}}; }

    // The document the JSON writer takes.
    base::Json toJson() const;

    friend bool operator==(const JSONValue&, const JSONValue&) = default;
};

// Decoding tries null, Boolean, number, text, object, array, in this order.
void to_json(base::Json& json, const JSONValue& value);
void from_json(const base::Json& json, JSONValue& value);

}  // namespace sonatra

template <>
struct base::Cases<sonatra::JSONValue> {
    static constexpr std::string_view names[] = {"string", "number", "bool", "object", "array", "null"};
};
