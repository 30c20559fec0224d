#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The options of one transcript cleanup.
struct TranscriptCleanupConfiguration {
    std::vector<std::string> dictionaryTerms;       // preferred spelling and casing
    std::optional<std::string> dictionaryContext;   // free text further terms are drawn from
    double wordCorrectionThreshold = 0;             // 0...1; below 0 and NaN act as 0, above 1 as 1
    bool removesFillers = false;
    bool collapsesStutters = false;

    friend bool operator==(const TranscriptCleanupConfiguration&, const TranscriptCleanupConfiguration&) = default;
};

void to_json(base::Json& json, const TranscriptCleanupConfiguration& configuration);
void from_json(const base::Json& json, TranscriptCleanupConfiguration& configuration);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::TranscriptCleanupConfiguration> {
    using T = sonatra::TranscriptCleanupConfiguration;
    static constexpr std::tuple list{Field{"dictionaryTerms", &T::dictionaryTerms}, Field{"dictionaryContext", &T::dictionaryContext},
                                     Field{"wordCorrectionThreshold", &T::wordCorrectionThreshold},
                                     Field{"removesFillers", &T::removesFillers}, Field{"collapsesStutters", &T::collapsesStutters}};
};
