/*
 * Builds a plain screen and ready-made result presentations for the overlay tests.
 */
#pragma once

#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <platform/ui/Screen.h>

#include <string>
#include <vector>

namespace mireluneoverlays::testing {

// A display without a notch whose visible frame leaves a 25-point menu bar.
inline platform::ui::Screen plainScreen(double width = 1440, double height = 900) {
    // Screen coordinates grow upwards, so an origin of 0 with a height of 900 - 25 = 875 leaves
    // the gap at the top.
    return {{{0, 0}, {width, height}}, {{0, 0}, {width, height - 25}}, 0, {}, {}, 1};
}

inline TranscriptionResultPresentation textResult(std::string text,
                                                  TranscriptionResultPresentation::Mode mode = TranscriptionResultPresentation::Mode::transcription) {
    return {std::move(text), std::nullopt, std::nullopt, std::nullopt, mode, false};
}

inline TranscriptionResultPresentation optionsResult(std::vector<std::string> options, std::string text = "the text") {
    // No choices are given, so they are derived from the options over the six characters of the
    // source.
    return {std::move(text), std::nullopt, std::string("source"), std::move(options), TranscriptionResultPresentation::Mode::rewrite, false};
}

}  // namespace mireluneoverlays::testing
