#pragma once

#include <string>
#include <string_view>

class QFont;

namespace platform::ui {

// A font as overlay code names it: a family ("System" or empty for the application's font),
// a size in points (1 point is 1 logical pixel), a CSS weight (400 regular, 500 medium, 600
// semibold, 700 bold) and whether it is the system's fixed-width font.
struct FontSpec {
    std::string family = "System";
    double size = 13;
    int weight = 400;
    bool monospaced = false;

    static FontSpec system(double size, int weight = 400) { return {"System", size, weight, false}; }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

inline constexpr int regularWeight = 400;
inline constexpr int mediumWeight = 500;
inline constexpr int semiboldWeight = 600;
inline constexpr int boldWeight = 700;

// Sizes of text ahead of layout. Main thread.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of the text drawn on one line, rounded up to a whole point.
    virtual double width(std::string_view text, const FontSpec& font) const = 0;
    // Ascent + descent + leading, rounded up.
    virtual double lineHeight(const FontSpec& font) const = 0;
    // The height of the text wrapped at `width`, its own line breaks kept, rounded up.
    virtual double wrappedHeight(std::string_view text, const FontSpec& font, double width) const = 0;
    // Whether a font of that family exists (System always does).
    virtual bool hasFamily(std::string_view family) const = 0;

    // The QFontMetricsF measurer unless a test installed another.
    static const TextMeasurer& shared();
    // Installs `measurer` as shared (null restores the Qt one); the caller keeps it alive.
    static void setShared(const TextMeasurer* measurer);
};

// Measures with QFontMetricsF; needs a QGuiApplication.
class QtTextMeasurer final : public TextMeasurer {
public:
    double width(std::string_view text, const FontSpec& font) const override;
    double lineHeight(const FontSpec& font) const override;
    double wrappedHeight(std::string_view text, const FontSpec& font, double width) const override;
    bool hasFamily(std::string_view family) const override;
};

// The QFont of a font description: "System" is the application font's family, "monospaced" the system
// fixed font; the size becomes a point size of s × 72 ÷ logical DPI, so s points are s pixels.
QFont qFont(const FontSpec& font);

}  // namespace platform::ui
