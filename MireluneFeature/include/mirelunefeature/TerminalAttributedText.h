#pragma once

#include <mirelunefeature/TerminalRenderState.h>

#include <cstddef>
#include <string>
#include <vector>

namespace mirelunefeature {

// The rendered screen: UTF-16 text and the runs that colour it. Line feeds belong to no run.
struct TerminalAttributedText {
    struct Run {
        std::size_t start = 0;  // UTF-16 offset
        std::size_t length = 0;
        TerminalColor foreground;
        TerminalColor background;
        bool bold = false;
        bool italic = false;
        bool operator==(const Run&) const = default;
    };

    std::u16string text;
    std::vector<Run> runs;

    const std::u16string& plainText() const { return text; }
    bool operator==(const TerminalAttributedText&) const = default;
};

// The font every cell is drawn in: the system's fixed font, medium; bold and italic come from the cell.
struct TerminalFont {
    static constexpr double pointSize = 11;
    static constexpr int weight = 500;
};

}  // namespace mirelunefeature
