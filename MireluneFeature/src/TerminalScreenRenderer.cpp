/*
 * Converts a terminal's render state into one UTF-16 string plus runs of colour and font. The
 * state works as a cursor: renderScreenNonisolated advances it by rows, appendRow by cells, and
 * the cell helpers read whichever cell is current. Neighbouring cells with equal colours merge
 * into one run, while the newlines added between rows belong to none.
 */
#include <mirelunefeature/TerminalScreenRenderer.h>

#include <array>
#include <optional>

namespace mirelunefeature {

namespace {

// Code points of a cell beyond this count are dropped.
constexpr std::size_t maxCellCodePoints = 16;

struct CellAttributes {
    TerminalColor foreground;
    TerminalColor background;
    bool bold = false;
    bool italic = false;
};

// Cells that differ only in boldness or slant share a run, drawn in the font of its last cell.
bool attrsEqual(const CellAttributes& a, const CellAttributes& b) {
    return a.foreground == b.foreground && a.background == b.background;
}

// Zero and lone surrogate values are refused, since they would put a null or broken UTF-16 into
// the text.
bool isScalar(std::uint32_t codePoint) {
    return codePoint != 0 && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

void appendCodePoint(std::u16string& text, std::uint32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
    } else {
        // Splits the value into a surrogate pair. 0x1F600 becomes 0xF600, whose upper bits 0x3D
        // give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        codePoint -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

std::u16string cellText(const TerminalRenderState& state) {
    std::u16string text;
    const std::uint32_t count = state.codePointCount();
    if (count > 0) {
        std::array<std::uint32_t, maxCellCodePoints> codePoints{};
        const std::size_t taken = std::min<std::size_t>(count, maxCellCodePoints);
        state.codePoints(std::span(codePoints.data(), taken));
        for (std::size_t index = 0; index < taken; ++index)
            if (isScalar(codePoints[index])) appendCodePoint(text, codePoints[index]);
    }
    // A cell without usable text still yields a space, so the cells after it keep their place in
    // the row.
    return text.empty() ? std::u16string(u" ") : text;
}

CellAttributes cellAttributes(const TerminalRenderState& state, TerminalColor defaultBackground) {
    const TerminalCellStyle style = state.style();
    const TerminalColor foreground = state.foreground();
    const std::optional<TerminalColor> own = state.background();
    const TerminalColor background = own.value_or(defaultBackground);
    CellAttributes attributes;
    // The default background is filled in before the swap, so an inverse cell without its own
    // background draws its text in the default background colour.
    attributes.foreground = style.inverse ? background : foreground;
    attributes.background = style.inverse ? foreground : background;
    attributes.bold = style.bold;
    attributes.italic = style.italic;
    return attributes;
}

void appendRun(TerminalAttributedText& into, const std::u16string& text, const CellAttributes& attributes) {
    // The run starts at the text's length before the append, so it must be pushed first. Start and
    // length count UTF-16 units, not cells.
    into.runs.push_back({into.text.size(), text.size(), attributes.foreground, attributes.background, attributes.bold,
                         attributes.italic});
    into.text += text;
}

void appendRow(TerminalRenderState& state, TerminalAttributedText& into, TerminalColor defaultBackground) {
    std::u16string runText;
    CellAttributes runAttributes;
    while (state.nextCell()) {
        const CellAttributes attributes = cellAttributes(state, defaultBackground);
        // The empty check covers the first cell, where runAttributes holds no real cell's values
        // yet.
        if (!attrsEqual(attributes, runAttributes) && !runText.empty()) {
            appendRun(into, runText, runAttributes);
            runText.clear();
        }
        runText += cellText(state);
        runAttributes = attributes;
    }
    while (!runText.empty() && runText.back() == u' ') runText.pop_back();
    // Only the last run loses its trailing spaces, as earlier ones are already in the result. A
    // row of blanks in a single colour pair adds no run at all.
    if (!runText.empty()) appendRun(into, runText, runAttributes);
}

}  // namespace

RenderResult renderScreenNonisolated(TerminalRenderState& renderState) {
    RenderResult result;
    result.bg = renderState.defaultBackground();
    // Without rows the result has empty text but still carries the background colour.
    if (!renderState.startRows()) return result;
    TerminalAttributedText& text = result.attributed;
    while (renderState.nextRow()) {
        appendRow(renderState, text, result.bg);
        // Blank rows get a newline too, which keeps later rows on their lines. The loop below
        // strips the ones at the end, so "ab\n\n\n" becomes "ab".
        text.text.push_back(u'\n');
    }
    while (!text.text.empty() && text.text.back() == u'\n') text.text.pop_back();
    return result;
}

}  // namespace mirelunefeature
