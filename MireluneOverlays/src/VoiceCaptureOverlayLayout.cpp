/*
 * Works out how large the voice capture overlay must be, from text measurements and fixed
 * paddings, without touching a window. For the capsule and island, contentSize first shortens the
 * live text to its last few lines, then measures what remains by simulating a greedy token wrap,
 * and finally adds rows for the prompt and microphone names. The siri functions size the orb and
 * its separate text overlay and use the same measuring, but limit height instead of shortening
 * text. Results depend on the arguments, the shared text measurer and the values in
 * VoiceCaptureOverlayConfiguration, which callers must set before measuring.
 */
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <mireluneoverlays/TranscriptionDisplayTokenizer.h>
#include <mireluneoverlays/VoiceCaptureOverlayConfiguration.h>

#include <base/Text.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace VoiceCaptureOverlayLayout {

namespace {

using platform::Size;
using platform::ui::FontSpec;

constexpr std::string_view ellipsis = "\u2026";
// Counted in user-perceived characters, not bytes. It bounds the number of tokens that get
// measured however long the dictation grows.
constexpr std::size_t liveTextCharacterLimit = 1200;

const platform::ui::TextMeasurer& measurer() { return platform::ui::TextMeasurer::shared(); }

double textWidth(std::string_view text, const FontSpec& font) { return measurer().width(text, font); }

// tokenSpacing is added after each token, including the last on a line, so code that wants the
// real line width has to subtract it once. slack is how far a line may run past the nominal width
// before it wraps.
struct Spacing {
    double tokenSpacing;
    double slack;
};

Spacing spacingFor(bool cjk) { return cjk ? Spacing{1.5, cjkLineWrapSlack} : Spacing{5, lineWrapSlack}; }

// min(fontSize ÷ 11 × 420, screenWidth − 80): how wide live text may run.
double textMax(double fontSize, double screenWidth) { return std::min(fontSize / textFontSize * maxTextContentWidth, screenWidth - 80); }

bool isPresentAndNotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// A measured text column is as wide as the limit once it wraps or nearly fills it.
double textColumnWidth(Size measured, double maxWidth, double fontSize) {
    // With a limit of 400 the width test trips above 288, so a 300-wide text gets the full 400
    // while a 200-wide one keeps its 200.
    return measured.width > 0.72 * maxWidth || measured.height > 1.35 * fontSize ? maxWidth : std::min(measured.width, maxWidth);
}

// The last `count` user-perceived characters, or none when the text has no more. A dictation
// can run to any length, so only a tail is segmented: one of a few bytes per character, cut at a
// UTF-8 boundary and doubled until it holds more than `count` characters (or is the whole text);
// its segmentation away from its start is the whole text's.
std::optional<std::string> lastCharactersOfLonger(const std::string& text, std::size_t count) {
    // For a count of 1200 the first window is 4804 bytes. Doubling ends at the latest when the
    // window covers the text and start becomes 0.
    for (std::size_t window = 4 * (count + 1);; window *= 2) {
        std::size_t start = text.size() > window ? text.size() - window : 0;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        const auto boundaries = base::graphemeBoundaries(std::string_view(text).substr(start));
        // The boundary list holds both ends of the text, so n characters give n + 1 entries.
        const std::size_t characters = boundaries.size() - 1;
        // The window may open in the middle of a character, which makes its first boundaries
        // unreliable. Asking for at least two characters more than count keeps the returned cut
        // away from that start.
        if (characters > count + 1) return text.substr(start + boundaries[characters - count]);
        // Here the whole text was segmented, so the count is exact and one character too many is
        // enough to cut.
        if (start == 0) return characters > count ? std::optional(text.substr(boundaries[characters - count])) : std::nullopt;
    }
}

}  // namespace

// Falls back to the system font when the configured family is blank, "System" or unknown to the
// measurer, so widths are not taken from a family that cannot be used.
FontSpec measuringFont(double fontSize) {
    const std::string& name = VoiceCaptureOverlayConfiguration::overlayFontName;
    if (name.empty() || name == "System" || !measurer().hasFamily(name)) return FontSpec::system(fontSize, platform::ui::mediumWeight);
    return {name, fontSize, platform::ui::mediumWeight, false};
}

FontSpec promptNameFont() { return FontSpec::system(promptNameFontSize, platform::ui::semiboldWeight); }
FontSpec microphoneNameFont() { return FontSpec::system(microphoneNameFontSize, platform::ui::mediumWeight); }

// Treats missing, empty and whitespace-only text alike, which lets callers test for text with a
// single check.
std::optional<std::string> normalizedLiveText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmed = base::trimmed(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// Puts a space between two tokens only when neither counts as CJK. Latin tokens A and B followed
// by a CJK token C give "A BC".
std::string joinTokens(const std::vector<std::string>& tokens) {
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0 && !TranscriptionDisplayTokenizer::isPrimarilyCJK(tokens[i - 1]) && !TranscriptionDisplayTokenizer::isPrimarilyCJK(tokens[i]))
            joined += ' ';
        joined += tokens[i];
    }
    return joined;
}

// Keeps the end of the text, since the newest words matter in live text. It wraps greedily, and
// text that fits comes back unchanged, while shortened text is rebuilt from its tokens and so
// loses its original whitespace.
std::string truncateToFit(const std::string& text, double fontSize, double maxWidth, int maxLines) {
    const auto tokens = TranscriptionDisplayTokenizer::tokens(text);
    if (tokens.empty()) return text;
    const Spacing spacing = spacingFor(TranscriptionDisplayTokenizer::isPrimarilyCJK(text));
    const FontSpec font = measuringFont(fontSize);
    std::vector<std::vector<std::string>> lines(1);
    double x = 0;
    for (const std::string& token : tokens) {
        const double w = textWidth(token, font);
        // The x > 0 test lets a token wider than the limit stay on a line of its own; without it
        // such a token would leave an empty line before it.
        if (x > 0 && x + w > maxWidth + spacing.slack) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back(token);
        x += spacing.tokenSpacing + w;
    }
    // The early return also guarantees that stepping back maxLines from the end stays inside the
    // vector. With six lines and a limit of four, lines three to six are kept behind an ellipsis.
    if (int(lines.size()) <= maxLines) return text;
    std::vector<std::string> kept;
    for (auto line = lines.end() - maxLines; line != lines.end(); ++line) kept.insert(kept.end(), line->begin(), line->end());
    return std::string(ellipsis) + joinTokens(kept);
}

// Simulates the same greedy wrap as truncateToFit but records extents instead of tokens. Empty
// text measures as zero by zero. wrapSlack replaces the script's own slack when given, and
// includeLayoutFudge adds a little to both dimensions.
Size measureTokenFlow(const std::string& text, double fontSize, double maxWidth, std::optional<double> wrapSlack, bool includeLayoutFudge) {
    const auto tokens = TranscriptionDisplayTokenizer::tokens(text);
    if (tokens.empty()) return {};
    const Spacing spacing = spacingFor(TranscriptionDisplayTokenizer::isPrimarilyCJK(text));
    const FontSpec font = measuringFont(fontSize);
    const double limit = maxWidth + wrapSlack.value_or(spacing.slack);
    const double lineHeight = measurer().lineHeight(font);
    double x = 0, widest = 0, finished = 0, current = 0;
    int lines = 1;
    for (const std::string& token : tokens) {
        const double w = textWidth(token, font);
        if (x > 0 && x + w > limit) {
            // Takes off the spacing that followed the line's last token.
            widest = std::max(widest, x - spacing.tokenSpacing);
            ++lines;
            // A finished line adds its height plus a gap of 3. Two lines of height 14 come to 14 +
            // 3 + 14 = 31.
            finished += current + 3;
            x = 0;
            current = 0;
        }
        current = std::max(current, lineHeight);
        x += spacing.tokenSpacing + w;
    }
    double last = 2;
    if (x > 0) {
        const double run = x - spacing.tokenSpacing;
        // The last line carries up to 4 extra. Latin tokens 30 and 40 wide leave x at 80, a run of
        // 75 and a last width of 79, or 81 with the fudge.
        last = run + (run > 0 ? 2 : 0) + 2;
    }
    // Clamped to the wrap limit, so a single token wider than the limit cannot widen the result
    // beyond it.
    const double width = std::min(std::ceil(std::max(widest, last)) + (includeLayoutFudge ? 2 : 0), limit);
    const double height = std::ceil(finished + current) + (includeLayoutFudge ? fontSize * 0.05 * lines + 2 : 0);
    return {width, height};
}

Size measureText(const std::string& text, double fontSize, double maxWidth, std::optional<double> wrapSlack) {
    return measureTokenFlow(text, fontSize, maxWidth, wrapSlack, true);
}

// At font size 11 on a 1440-wide screen textMax gives 420, so a capsule has 380 for text. An
// island with a 200-wide notch takes max(320, 420) - 32 = 388.
double textContentMaxWidth(bool isDynamicIsland, double notchWidth, double fontSize, double screenWidth) {
    const double available = textMax(fontSize, screenWidth);
    return isDynamicIsland ? std::max(notchWidth + 120, available) - 32 : available - 40;
}

// Shortens in two stages: first by character count, which is cheap, then by wrapped lines, three
// for the island and four for the capsule.
std::optional<std::string> truncatedLiveText(const std::optional<std::string>& text, double fontSize, bool isDynamicIsland,
                                             double notchWidth, double screenWidth) {
    auto trimmed = normalizedLiveText(text);
    if (!trimmed) return std::nullopt;
    auto last = lastCharactersOfLonger(*trimmed, liveTextCharacterLimit);
    const bool cut = last.has_value();
    if (cut) trimmed = std::move(last);
    const double maxWidth = textContentMaxWidth(isDynamicIsland, notchWidth, fontSize, screenWidth);
    std::string result = truncateToFit(*trimmed, fontSize, maxWidth, isDynamicIsland ? 3 : 4);
    // Text cut by the character limit may still fit its lines, in which case truncateToFit adds no
    // mark. The prefix test avoids a second ellipsis when it did.
    if (cut && !result.starts_with(ellipsis)) result = std::string(ellipsis) + result;
    return result;
}

// A 300-wide screen leaves 204, which the floor raises to 220 before the overall maximum is
// applied.
double siriTextMaxWidth(double screenWidth) { return std::min(std::max(screenWidth - 96, 220.0), siriTextOverlayMaxWidth); }

double promptNameTextWidth(const std::optional<std::string>& name, bool isDynamicIsland, double screenWidth) {
    if (!isPresentAndNotEmpty(name)) return 0;
    const double cap = std::min(screenWidth - 80, isDynamicIsland ? 360.0 : 420.0);
    return std::min(textWidth(*name, promptNameFont()) + 2, cap);
}

// The floor of 80 matters on narrow screens: a 200-wide screen leaves a capsule 200 - 160 = 40,
// raised to 80. An empty name yields just the padding of 2 that measured names also get.
double microphoneNameTextWidth(std::string_view name, bool isDynamicIsland, double screenWidth) {
    if (name.empty()) return 2;
    const double cap = std::min(std::max(screenWidth - (isDynamicIsland ? 112 : 160), 80.0), isDynamicIsland ? 360.0 : 420.0);
    return std::min(textWidth(name, microphoneNameFont()) + 2, cap);
}

double microphoneUnitWidth(const std::optional<std::string>& name, bool isDynamicIsland, double screenWidth) {
    const double base = isDynamicIsland ? 26 : 34;
    if (!isPresentAndNotEmpty(name)) return base;
    return base + microphoneNameSpacing + microphoneNameTextWidth(*name, isDynamicIsland, screenWidth);
}

// Without a hint, only a spinner takes room. With one, a text 100 wide needs 124, or 144 beside a
// spinner.
double promptHintWidth(const std::optional<std::string>& hint, double panelFontSize, bool showsSpinner) {
    if (!isPresentAndNotEmpty(hint)) return showsSpinner ? 26 : 0;
    return textWidth(*hint, FontSpec::system(panelFontSize)) + 24 + (showsSpinner ? 20 : 0);
}

// The two names are stacked, so the wider one decides the width. Names that are blank after
// trimming count as missing when both are.
double siriMetadataWidth(const std::optional<std::string>& promptName, const std::optional<std::string>& microphoneName,
                         double screenWidth) {
    if (!normalizedLiveText(promptName) && !normalizedLiveText(microphoneName)) return 0;
    const double p = promptName ? textWidth(*promptName, promptNameFont()) : 0;
    const double m = microphoneName ? textWidth(*microphoneName, microphoneNameFont()) : 0;
    return std::min(std::max(p, m) + 28, siriTextMaxWidth(screenWidth) + 28);
}

Size siriTextOverlaySize(const std::optional<std::string>& liveText, const std::optional<std::string>& promptName,
                         const std::optional<std::string>& microphoneName, double fontSize, double screenWidth) {
    double meta = siriMetadataWidth(promptName, microphoneName, screenWidth);
    const bool hasPrompt = isPresentAndNotEmpty(promptName), hasMicrophone = isPresentAndNotEmpty(microphoneName);
    const bool hasMeta = hasPrompt || hasMicrophone;
    const auto text = normalizedLiveText(liveText);
    if (!hasMeta && !text) return {};
    // The prompt row starts at 44, a microphone alone gives 28 + 15 = 43, and both give 44 + 15 +
    // 2 = 61. With text 100 high below both, the result is 61 + 10 + 100 + 2 = 173.
    double height = hasPrompt ? 44 : 28;
    if (hasMicrophone) height += 15 + (hasPrompt ? 2 : 0);
    if (text) {
        const double maxWidth = siriTextMaxWidth(screenWidth);
        const Size measured = measureTokenFlow(*text, fontSize, maxWidth, std::nullopt, true);
        meta = std::max(meta, textColumnWidth(measured, maxWidth, fontSize) + 28);
        height += (hasMeta ? 10 : 0) + std::min(measured.height, 170.0);
    }
    // The 30 is the 28 of padding used above plus the final 2. The fallback of 250 is likewise the
    // 220 floor plus 30.
    const double cap = screenWidth - 96 >= 220 ? std::min(screenWidth - 96, siriTextOverlayMaxWidth) + 30 : 250;
    return {std::min(cap, std::max(meta + 2, 180.0)), std::max(height + 2, 32.0)};
}

// Depends on the phase and status text alone. An armed status text 140 wide gives 140 + 24 + 28 =
// 192; shorter ones are held at 172.
Size siriContentSize(const std::optional<std::string>&, const std::optional<std::string>&, const std::optional<std::string>&,
                     const std::optional<std::string>& statusText, double, double, VoiceCaptureOverlayPhase phase) {
    if (phase != VoiceCaptureOverlayPhase::armed) return {siriOrbViewSide, siriOrbViewSide};
    if (!isPresentAndNotEmpty(statusText)) return {172, 48};
    const double font = std::max(VoiceCaptureOverlayConfiguration::panelFontSize, 11.0);
    return {std::max(textWidth(*statusText, FontSpec::system(font)) + 24 + 28, 172.0), 48};
}

// Reserves room for four lines whatever has been said, so the host need not resize as text
// arrives. The 9 is three gaps of 3, as in measureTokenFlow. At font size 11 and line height 14
// the height is min(8.4 + 65, 250) + 128 = 201.4.
Size standardCaptureHostContentSize(double fontSize, double, double screenWidth) {
    const double lineHeight = measurer().lineHeight(measuringFont(fontSize));
    const double width = textMax(fontSize, screenWidth) - 40 + 40 + 24 + 20;
    const double height = std::min(fontSize * 0.1 * 4 + 4 + std::ceil(4 * lineHeight + 9), 250.0) + 72 + 12 + 24 + 20;
    return {width, height};
}

namespace {

// Expects text already shortened by contentSize. The name rows and the text compete for width,
// while their heights add up.
Size capsuleContentSize(const std::optional<std::string>& text, const std::optional<std::string>& promptName, double fontSize,
                        double screenWidth) {
    const double microphoneUnit = microphoneUnitWidth(VoiceCaptureOverlayConfiguration::microphoneName, false, screenWidth);
    const double prompt = promptNameTextWidth(promptName, false, screenWidth);
    const double rowWidth = std::max(microphoneUnit, prompt) + 40;
    const double baseHeight = prompt > 0 ? 64 : 40;
    if (!text) return {std::max(rowWidth, 140.0) + 24, baseHeight + 24};
    const double maxWidth = textMax(fontSize, screenWidth) - 40;
    const Size measured = measureTokenFlow(*text, fontSize, maxWidth, std::nullopt, false);
    const bool fills = measured.width > 0.72 * maxWidth || measured.height > 1.35 * fontSize;
    // With a maxWidth of 380, text measured at 200 takes 246, whereas 300 exceeds 273.6 and takes
    // the full 420.
    const double textWidth = fills ? maxWidth + 40 : std::min(measured.width + 46, maxWidth + 40);
    return {std::max(rowWidth, textWidth) + 24, baseHeight + std::min(measured.height, 250.0) + 8 + 24};
}

// Stacks prompt, microphone and text rows under the notch with a gap of 8 around each. With no
// rows it shrinks to the bare island at notch height.
Size islandContentSize(const std::optional<std::string>& text, const std::optional<std::string>& promptName, double fontSize,
                       double notchWidth, double notchHeight, double screenWidth) {
    const auto& microphone = VoiceCaptureOverlayConfiguration::microphoneName;
    const double microphoneWidth = microphone ? microphoneNameTextWidth(*microphone, true, screenWidth) : 0;
    const double prompt = promptNameTextWidth(promptName, true, screenWidth);
    const double bareWidth = notchWidth + 120;
    double width = std::max({bareWidth, microphoneWidth + 32, prompt + 32});
    std::vector<double> rows;
    if (prompt > 0) rows.push_back(promptNameLineHeight);
    if (microphoneWidth > 0) rows.push_back(microphoneNameLineHeight);
    if (text) {
        const double maxWidth = std::max(bareWidth, textMax(fontSize, screenWidth)) - 32;
        const Size measured = measureTokenFlow(*text, fontSize, maxWidth, 0, true);
        double others = 0;
        for (const double row : rows) others += row;
        const double rowCount = double(rows.size() + 1);
        // The text row gets what is left of 500. With a notch 32 high and no other row that is 500
        // - 32 - 8 - 8 = 452, and the loop below then totals exactly 500. rowCount already
        // includes this row, so it must be computed before the push.
        rows.push_back(std::min(measured.height, std::max(500 - notchHeight - 8 - others - 8 * rowCount, 0.0)));
        const bool fills = measured.width > 0.72 * maxWidth || measured.height > 1.35 * fontSize;
        width = std::max(width, (fills ? maxWidth : measured.width) + 32);
    }
    if (rows.empty()) return {bareWidth, notchHeight};
    double height = notchHeight + 8;
    for (const double row : rows) height += row + 8;
    return {std::min(width, std::max(bareWidth, textMax(fontSize, screenWidth))), height};
}

}  // namespace

// Shortening must come before measuring, because the capsule and island functions size whatever
// text they are handed.
Size contentSize(const std::optional<std::string>& liveText, const std::optional<std::string>& promptName, double fontSize, double notchWidth,
                 double notchHeight, bool isDynamicIsland, double screenWidth) {
    const auto text = truncatedLiveText(liveText, fontSize, isDynamicIsland, notchWidth, screenWidth);
    return isDynamicIsland ? islandContentSize(text, promptName, fontSize, notchWidth, notchHeight, screenWidth)
                           : capsuleContentSize(text, promptName, fontSize, screenWidth);
}

double resolvedFontSize(const std::optional<std::string>&, double preferredFontSize, bool, double, double, Size) { return preferredFontSize; }

}  // namespace VoiceCaptureOverlayLayout

}  // namespace mireluneoverlays
