/*
 * Carries one provider option whose type is known only at run time, as a variant over four small
 * wrapper structs. Values are built through the static factories, read back through the pointer
 * accessors, and converted by the JSON functions.
 */
#pragma once

#include <base/Json.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace keelbase {

// A value of a provider option. A language option holds one code as `string`; an option that
// takes several languages holds them as `strings`.
struct TranscriptionProviderOptionValue {
    // Wrapping each payload gives every case a type of its own, so a bare number or text literal
    // can't silently convert into the wrong alternative.
    struct String {
        std::string value;
        friend bool operator==(const String&, const String&) = default;
    };
    struct Number {
        double value = 0;
        friend bool operator==(const Number&, const Number&) = default;
    };
    struct Boolean {
        bool value = false;
        friend bool operator==(const Boolean&, const Boolean&) = default;
    };
    struct Strings {
        std::vector<std::string> value;
        friend bool operator==(const Strings&, const Strings&) = default;
    };

    // A default-constructed value holds the first alternative, an empty String, so reordering the
    // list changes the default.
    std::variant<String, Number, Boolean, Strings> value;

    static TranscriptionProviderOptionValue string(std::string text) { return {String{std::move(text)}}; }
    static TranscriptionProviderOptionValue number(double number) { return {Number{number}}; }
    static TranscriptionProviderOptionValue boolean(bool flag) { return {Boolean{flag}}; }
    static TranscriptionProviderOptionValue strings(std::vector<std::string> texts) { return {Strings{std::move(texts)}}; }

    // The payload when the value holds that case, else null.
    const std::string* stringValue() const;
    // The pointer refers into this object, so it must not outlive it or a change of case.
    const double* numberValue() const;
    const bool* booleanValue() const;
    const std::vector<std::string>* stringsValue() const;

    // The case counts as well as the payload: string("en") differs from strings({"en"}).
    friend bool operator==(const TranscriptionProviderOptionValue&, const TranscriptionProviderOptionValue&) = default;
};

void to_json(base::Json& json, const TranscriptionProviderOptionValue& value);
void from_json(const base::Json& json, TranscriptionProviderOptionValue& value);

}  // namespace keelbase

template <>
struct std::hash<keelbase::TranscriptionProviderOptionValue> {
    std::size_t operator()(const keelbase::TranscriptionProviderOptionValue& value) const noexcept;
};
