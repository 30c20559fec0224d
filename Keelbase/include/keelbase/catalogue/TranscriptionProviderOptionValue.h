/*
 * Holds the value of one provider option as a tagged union with a wrapper struct for each payload
 * kind. The static factories pick the alternative, and the accessors hand the payload back by
 * pointer, so reading with the wrong accessor gives null and not a converted value. The
 * specialisations below list the case names and each wrapper's single payload field.
 */
#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace keelbase {

// A value of a provider option. A language option holds one code as `string`; an option that
// takes several languages holds them as `strings`.
struct TranscriptionProviderOptionValue {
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

    // Distinct wrapper types keep the cases apart: number(1) and boolean(true) never compare
    // equal, nor do string("en") and strings({"en"}). Default construction gives an empty String.
    std::variant<String, Number, Boolean, Strings> value;

    static TranscriptionProviderOptionValue string(std::string text) { return {String{std::move(text)}}; }
    static TranscriptionProviderOptionValue number(double number) { return {Number{number}}; }
    static TranscriptionProviderOptionValue boolean(bool flag) { return {Boolean{flag}}; }
    static TranscriptionProviderOptionValue strings(std::vector<std::string> texts) { return {Strings{std::move(texts)}}; }

    // The payload when the value holds that case, else null.
    const std::string* stringValue() const;
    const double* numberValue() const;
    // Test the pointer before the flag: for boolean(false) it is non-null and points to false,
    // while null means another case is held.
    const bool* booleanValue() const;
    const std::vector<std::string>* stringsValue() const;

    friend bool operator==(const TranscriptionProviderOptionValue&, const TranscriptionProviderOptionValue&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::TranscriptionProviderOptionValue> {
    // The order matches the variant's alternatives, so a case inserted in the middle needs its
    // name at the same place.
    static constexpr std::string_view names[] = {"string", "number", "boolean", "strings"};
};

template <>
struct base::Fields<keelbase::TranscriptionProviderOptionValue::String> {
    using R = keelbase::TranscriptionProviderOptionValue::String;
    // The listed name is "_0" although the member is called value; renaming the member leaves that
    // name unchanged.
    static constexpr std::tuple list{Field{"_0", &R::value}};
};

template <>
struct base::Fields<keelbase::TranscriptionProviderOptionValue::Number> {
    using R = keelbase::TranscriptionProviderOptionValue::Number;
    static constexpr std::tuple list{Field{"_0", &R::value}};
};

template <>
struct base::Fields<keelbase::TranscriptionProviderOptionValue::Boolean> {
    using R = keelbase::TranscriptionProviderOptionValue::Boolean;
    static constexpr std::tuple list{Field{"_0", &R::value}};
};

template <>
struct base::Fields<keelbase::TranscriptionProviderOptionValue::Strings> {
    using R = keelbase::TranscriptionProviderOptionValue::Strings;
    static constexpr std::tuple list{Field{"_0", &R::value}};
};
