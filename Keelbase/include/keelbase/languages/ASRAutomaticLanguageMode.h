#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <string>
#include <variant>

namespace keelbase {

// How a service that takes one language is asked to detect the language by itself.
struct ASRAutomaticLanguageMode {
    // The language parameter is left out of the request.
    struct Omitted {
        friend bool operator==(const Omitted&, const Omitted&) = default;
    };
    // No language is sent and the service's own default applies.
    struct ProviderDefault {
        friend bool operator==(const ProviderDefault&, const ProviderDefault&) = default;
    };
    // This value is sent in place of a language code.
    struct Sentinel {
        std::string value;
        friend bool operator==(const Sentinel&, const Sentinel&) = default;
    };
    // The service cannot detect the language; a concrete one has to be sent.
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };

    std::variant<Omitted, ProviderDefault, Sentinel, Unavailable> value;

    static ASRAutomaticLanguageMode omitted() { return {Omitted{}}; }
    static ASRAutomaticLanguageMode providerDefault() { return {ProviderDefault{}}; }
    static ASRAutomaticLanguageMode sentinel(std::string value) { return {Sentinel{std::move(value)}}; }
    static ASRAutomaticLanguageMode unavailable() { return {Unavailable{}}; }

    friend bool operator==(const ASRAutomaticLanguageMode&, const ASRAutomaticLanguageMode&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::ASRAutomaticLanguageMode> {
    static constexpr std::string_view names[] = {"omitted", "providerDefault", "sentinel", "unavailable"};
};

template <>
struct base::Fields<keelbase::ASRAutomaticLanguageMode::Sentinel> {
    using R = keelbase::ASRAutomaticLanguageMode::Sentinel;
    static constexpr std::tuple list{Field{"value", &R::value}};
};
