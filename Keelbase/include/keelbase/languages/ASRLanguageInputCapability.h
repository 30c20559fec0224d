#pragma once

#include <keelbase/languages/ASRAutomaticLanguageMode.h>

#include <base/Fields.h>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace keelbase {

// What kind of language input a provider accepts over one transport.
struct ASRLanguageInputCapability {
    // The row cannot be used with this transport.
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    // The service takes no language from the user.
    struct NoLanguageInput {
        friend bool operator==(const NoLanguageInput&, const NoLanguageInput&) = default;
    };
    // Exactly one code may be sent; `automatic` says how automatic detection is expressed.
    struct SingleLanguage {
        ASRAutomaticLanguageMode automatic;
        friend bool operator==(const SingleLanguage&, const SingleLanguage&) = default;
    };
    // One value stands for multilingual recognition.
    struct MultilingualMode {
        std::string providerValue;
        friend bool operator==(const MultilingualMode&, const MultilingualMode&) = default;
    };
    // Several codes may be sent as hints; no maxCount means no limit.
    struct CandidateHints {
        std::optional<int> maxCount;
        friend bool operator==(const CandidateHints&, const CandidateHints&) = default;
    };
    // The service detects the language among several candidates; no maxCount means no limit.
    struct CandidateDetection {
        std::optional<int> maxCount;
        friend bool operator==(const CandidateDetection&, const CandidateDetection&) = default;
    };

    std::variant<Unavailable, NoLanguageInput, SingleLanguage, MultilingualMode, CandidateHints, CandidateDetection> value;

    static ASRLanguageInputCapability unavailable() { return {Unavailable{}}; }
    static ASRLanguageInputCapability noLanguageInput() { return {NoLanguageInput{}}; }
    static ASRLanguageInputCapability singleLanguage(ASRAutomaticLanguageMode automatic) { return {SingleLanguage{std::move(automatic)}}; }
    static ASRLanguageInputCapability multilingualMode(std::string providerValue) { return {MultilingualMode{std::move(providerValue)}}; }
    static ASRLanguageInputCapability candidateHints(std::optional<int> maxCount = std::nullopt) { return {CandidateHints{maxCount}}; }
    static ASRLanguageInputCapability candidateDetection(std::optional<int> maxCount = std::nullopt) { return {CandidateDetection{maxCount}}; }

    bool supportsMultipleSelection() const;
    std::optional<int> maximumSelectionCount() const;

    friend bool operator==(const ASRLanguageInputCapability&, const ASRLanguageInputCapability&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::ASRLanguageInputCapability> {
    static constexpr std::string_view names[] = {"unavailable", "noLanguageInput", "singleLanguage", "multilingualMode", "candidateHints", "candidateDetection"};
};

template <>
struct base::Fields<keelbase::ASRLanguageInputCapability::SingleLanguage> {
    using R = keelbase::ASRLanguageInputCapability::SingleLanguage;
    static constexpr std::tuple list{Field{"automatic", &R::automatic}};
};

template <>
struct base::Fields<keelbase::ASRLanguageInputCapability::MultilingualMode> {
    using R = keelbase::ASRLanguageInputCapability::MultilingualMode;
    static constexpr std::tuple list{Field{"providerValue", &R::providerValue}};
};

template <>
struct base::Fields<keelbase::ASRLanguageInputCapability::CandidateHints> {
    using R = keelbase::ASRLanguageInputCapability::CandidateHints;
    static constexpr std::tuple list{Field{"maxCount", &R::maxCount}};
};

template <>
struct base::Fields<keelbase::ASRLanguageInputCapability::CandidateDetection> {
    using R = keelbase::ASRLanguageInputCapability::CandidateDetection;
    static constexpr std::tuple list{Field{"maxCount", &R::maxCount}};
};
