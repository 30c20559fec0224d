#pragma once

#include <keelbase/presentation/RewriteChoice.h>

#include <base/RawValues.h>

#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {

// The result the result overlay shows: a text and, for a rewrite, the alternatives to pick from.
struct TranscriptionResultPresentation {
    enum class Mode { rewrite, translation, transcription };

    std::string text;
    std::optional<std::vector<keelbase::RewriteChoice>> choices;
    std::optional<std::string> sourceText;
    Mode mode = Mode::transcription;
    bool isSelection = false;

    // `choices` when given; otherwise one choice per option spanning the whole source text.
    TranscriptionResultPresentation(std::string text, std::optional<std::vector<keelbase::RewriteChoice>> choices,
                                    std::optional<std::string> sourceText, const std::optional<std::vector<std::string>>& options, Mode mode,
                                    bool isSelection);

    // The texts of the choices; absent without choices.
    std::optional<std::vector<std::string>> options() const;
    bool isRewrite() const { return mode == Mode::rewrite; }

    friend bool operator==(const TranscriptionResultPresentation&, const TranscriptionResultPresentation&) = default;
};

}  // namespace mireluneoverlays

template <>
struct base::RawValues<mireluneoverlays::TranscriptionResultPresentation::Mode> {
    using enum mireluneoverlays::TranscriptionResultPresentation::Mode;
    static constexpr base::RawCase<mireluneoverlays::TranscriptionResultPresentation::Mode> cases[] = {
        {rewrite, "rewrite"}, {translation, "translation"}, {transcription, "transcription"}};
};
