/*
 * Models the kind of a provider option as a tagged union in which just the numeric kind carries
 * data and the others are empty markers. Code builds a kind through the static factories and
 * branches on the alternative held in the variant. The specialisations after the type list the
 * case names and the numeric payload's fields for the base library.
 */
#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <variant>

namespace keelbase {

// The kind of value a provider option takes.
struct TranscriptionProviderOptionType {
    struct Text {
        friend bool operator==(const Text&, const Text&) = default;
    };
    // The bounds and increment of the control that edits the number.
    struct Number {
        double min = 0;
        double max = 0;
        double step = 0;
        friend bool operator==(const Number&, const Number&) = default;
    };
    struct Boolean {
        friend bool operator==(const Boolean&, const Boolean&) = default;
    };
    struct Language {
        friend bool operator==(const Language&, const Language&) = default;
    };
    struct LanguageMulti {
        friend bool operator==(const LanguageMulti&, const LanguageMulti&) = default;
    };

    // A default-constructed object holds the first alternative, Text, so reordering the list
    // changes that default.
    std::variant<Text, Number, Boolean, Language, LanguageMulti> value;

    static TranscriptionProviderOptionType text() { return {Text{}}; }
    // All three arguments are doubles, so a swapped pair still compiles: number(0, 10, 2) gives
    // min 0, max 10, step 2.
    static TranscriptionProviderOptionType number(double min, double max, double step) { return {Number{min, max, step}}; }
    static TranscriptionProviderOptionType boolean() { return {Boolean{}}; }
    static TranscriptionProviderOptionType language() { return {Language{}}; }
    static TranscriptionProviderOptionType languageMulti() { return {LanguageMulti{}}; }

    friend bool operator==(const TranscriptionProviderOptionType&, const TranscriptionProviderOptionType&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::TranscriptionProviderOptionType> {
    // Names follow the order of the variant's alternatives; position is the sole link between
    // them.
    static constexpr std::string_view names[] = {"text", "number", "boolean", "language", "languageMulti"};
};

template <>
struct base::Fields<keelbase::TranscriptionProviderOptionType::Number> {
    using R = keelbase::TranscriptionProviderOptionType::Number;
    static constexpr std::tuple list{
        Field{"min", &R::min},
        Field{"max", &R::max},
        Field{"step", &R::step},
    };
};
