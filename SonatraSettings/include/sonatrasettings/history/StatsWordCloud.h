#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <platform/ui/Animation.h>

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <string>
#include <vector>

namespace sonatrasettings {

// A word of the cloud, lower-cased as the tokenizer gives it, and how often it was said.
struct StatsWordCloudWord {
    std::string word;
    std::int64_t count = 0;
    friend bool operator==(const StatsWordCloudWord&, const StatsWordCloudWord&) = default;
};

namespace StatsWordCloud {

inline constexpr std::size_t maximumWords = 32;

// The most frequent words of the final texts of the entries that did not fail, most frequent
// first, equal counts in code-point order of their composed text.
std::vector<StatsWordCloudWord> topWords(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries);

// The look of the word of `rank` among `total` shown words; prominence is 1 for the top word
// and 0 for the last.
double prominence(int rank, int total);
double fontSize(int rank, int total);
int fontWeight(int rank, int total);
// Blue to violet to orange along the prominence, opaque sRGB.
QColor paletteColor(double t);
// 0 before the word appeared (unless motion is reduced), 1 while hovered.
double wordOpacity(int rank, int total, bool hasAppeared, bool isHovered, bool reduceMotion);
// Seconds after the cloud is shown until the word pops in.
double appearanceDelay(int rank);
// Points; 0 with reduced motion.
double driftAmplitude(int rank, bool reduceMotion);
// The floating offset at T seconds since 2001-01-01 UTC.
QPointF driftOffset(int rank, bool reduceMotion, double secondsSinceReferenceDate);
// How the appearance and the hover change animate.
platform::ui::Animation appearanceAnimation(bool reduceMotion);
platform::ui::Animation hoverAnimation(bool hovered, bool reduceMotion);
// "hello, 1,234 uses".
std::string accessibilityLabel(const StatsWordCloudWord& word);

}  // namespace StatsWordCloud

// The count bubble's outline: a rounded body with a tail under its middle.
struct CalloutShape {
    double tailWidth = 7;
    double tailHeight = 4;
    double cornerRadius = 7;

    QPainterPath path(const QRectF& rect) const;
};

// The sizes of the count bubble over a hovered word, points.
struct WordCloudCountCallout {
    static constexpr double bodyHeight = 15;
    static constexpr double bodyFontSize = 10;
    static constexpr double tailWidth = 7;
    static constexpr double tailHeight = 4;
    static constexpr double cornerRadius = 7;
    static constexpr double horizontalPadding = 6;
    static constexpr double minWidth = 20;
    // Tip of the tail above the word's top edge.
    static constexpr double gapAboveWord = 2;
};

}  // namespace sonatrasettings
