/*
 * Turns history entries into a ranked word list and derives a word's look from its rank alone.
 * topWords counts and orders the words; prominence then maps a rank to a value from 1 down to 0,
 * which drives size, weight and opacity and can be fed to paletteColor. Motion is computed from
 * rank and time without stored state, and reduced motion flattens it. CalloutShape outlines the
 * bubble for a count.
 */
#include <sonatrasettings/history/StatsWordCloud.h>

#include <keelbase/history/VoiceOperationTokenizer.h>

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <base/NumberFormatter.h>
#include <base/Text.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "../SonatraSettingsStrings.h"

namespace sonatrasettings {

std::vector<StatsWordCloudWord> StatsWordCloud::topWords(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries) {
    std::unordered_map<std::string, std::int64_t> counts;
    for (const auto& entry : entries) {
        // Failed entries add no words to the counts.
        if (entry.isFailed()) continue;
        for (auto& word : keelbase::VoiceOperationTokenizer::words(entry.finalText)) ++counts[std::move(word)];
    }
    struct Ranked {
        std::string composed;
        StatsWordCloudWord word;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(counts.size());
    // The composed form is computed once per word, for ordering ties; the word itself is kept as
    // it was counted. Without the tie-break, equal counts would follow the hash map's unspecified
    // order.
    for (auto& [word, count] : counts) ranked.push_back({base::nfcNormalized(word), {word, count}});
    // UTF-8 byte order is code-point order.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.word.count != b.word.count) return a.word.count > b.word.count;
        return a.composed < b.composed;
    });
    std::vector<StatsWordCloudWord> top;
    for (std::size_t i = 0; i < std::min(ranked.size(), maximumWords); ++i) top.push_back(std::move(ranked[i].word));
    return top;
}

// With five words, ranks 0 to 4 give 1, 0.75, 0.5, 0.25 and 0. A single word gets 1, which also
// avoids dividing by zero.
double StatsWordCloud::prominence(int rank, int total) { return total >= 2 ? 1 - rank / static_cast<double>(total - 1) : 1; }

// Sizes run from 28 down to 12. The exponent below 1 lifts the middle: prominence 0.5 gives about
// 21.7 instead of 20.
double StatsWordCloud::fontSize(int rank, int total) { return 12 + 16 * std::pow(prominence(rank, total), 0.72); }

// With eleven words, ranks 0 and 1 are bold, 2 to 4 semibold, 5 and 6 medium, and the rest
// regular.
int StatsWordCloud::fontWeight(int rank, int total) {
    const double t = prominence(rank, total);
    if (total < 2 || t >= 0.82) return platform::ui::boldWeight;
    if (t >= 0.58) return platform::ui::semiboldWeight;
    if (t >= 0.32) return platform::ui::mediumWeight;
    return platform::ui::regularWeight;
}

QColor StatsWordCloud::paletteColor(double t) {
    struct Stop {
        double red, green, blue;
    };
    constexpr Stop low{0.12, 0.56, 0.82}, middle{0.48, 0.36, 0.84}, high{0.94, 0.39, 0.16};
    const auto mix = [](const Stop& a, const Stop& b, double u) {
        return QColor::fromRgbF(static_cast<float>(a.red + (b.red - a.red) * u), static_cast<float>(a.green + (b.green - a.green) * u),
                                static_cast<float>(a.blue + (b.blue - a.blue) * u));
    };
    // Written as a negation so that NaN takes the low colour along with negative values.
    if (!(t >= 0)) return mix(low, low, 0);
    if (t < 0.5) return mix(low, middle, std::clamp(2 * t, 0.0, 1.0));
    return mix(middle, high, std::clamp(2 * (std::min(t, 1.0) - 0.5), 0.0, 1.0));
}

double StatsWordCloud::wordOpacity(int rank, int total, bool hasAppeared, bool isHovered, bool reduceMotion) {
    if (!hasAppeared && !reduceMotion) return 0;
    if (isHovered || total < 2) return 1;
    return 0.5 + 0.5 * prominence(rank, total);
}

// Words follow each other by 0.06, and from rank 18 on they share the longest delay, 1.08.
double StatsWordCloud::appearanceDelay(int rank) { return std::min(rank, 18) * 0.06; }

// Shrinks from 3 at rank 0 to 1.4 at rank 32 and stays there.
double StatsWordCloud::driftAmplitude(int rank, bool reduceMotion) { return reduceMotion ? 0 : std::max(3 - 0.05 * rank, 1.4); }

// The rank shifts the phase so neighbours do not move in step, and the two axes run at different
// speeds.
QPointF StatsWordCloud::driftOffset(int rank, bool reduceMotion, double secondsSinceReferenceDate) {
    const double amplitude = driftAmplitude(rank, reduceMotion);
    const double seed = rank;
    return {amplitude * std::sin(seed * 13.37 + secondsSinceReferenceDate * 0.6),
            amplitude * std::sin(seed * 13.37 * 1.7 + secondsSinceReferenceDate * 0.45)};
}

platform::ui::Animation StatsWordCloud::appearanceAnimation(bool reduceMotion) {
    return reduceMotion ? platform::ui::Animation::linear(0.001) : platform::ui::Animation::spring(0.5, 0.78);
}

platform::ui::Animation StatsWordCloud::hoverAnimation(bool hovered, bool reduceMotion) {
    if (reduceMotion) return platform::ui::Animation::linear(0.001);
    return hovered ? platform::ui::Animation::spring(0.32, 0.72) : platform::ui::Animation::easeOut(0.26);
}

std::string StatsWordCloud::accessibilityLabel(const StatsWordCloudWord& word) {
    return localizedFormat("%@, %@ uses", {word.word, base::formatInteger(word.count)});
}

QPainterPath CalloutShape::path(const QRectF& rect) const {
    QPainterPath outline = platform::ui::Paint::roundedRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height() - tailHeight), cornerRadius);
    const double mid = rect.center().x();
    // The base sits half a tailHeight inside the body. With height 30 and tailHeight 6, the body
    // ends at 24, the base lies at 21 and the tip at 30.
    const double base = rect.top() + rect.height() - tailHeight - tailHeight / 2;
    QPainterPath tail;
    tail.moveTo(mid - tailWidth / 2, base);
    tail.lineTo(mid + tailWidth / 2, base);
    tail.lineTo(mid, rect.bottom());
    tail.closeSubpath();
    // The tail's base overlaps the body; united, the overlap stays filled under any fill rule.
    return outline.united(tail);
}

}  // namespace sonatrasettings
