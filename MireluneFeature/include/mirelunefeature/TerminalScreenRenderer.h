#pragma once

#include <mirelunefeature/TerminalAttributedText.h>

namespace mirelunefeature {

class TerminalRenderState;

struct RenderResult {
    TerminalAttributedText attributed;
    TerminalColor bg;
    bool operator==(const RenderResult&) const = default;
};

// The visible screen as one attributed text and its default background. Keeps no state; the
// caller holds the emulator's lock.
RenderResult renderScreenNonisolated(TerminalRenderState& renderState);

}  // namespace mirelunefeature
