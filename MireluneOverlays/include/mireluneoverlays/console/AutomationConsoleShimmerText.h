#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/TextMeasurer.h>

#include <QColor>
#include <QWidget>

#include <string>

namespace mireluneoverlays {

// A text with a bright band sweeping across it from left to right every 1.55 s while shown.
// Main thread.
class AutomationConsoleShimmerText final : public QWidget {
    Q_OBJECT

public:
    static constexpr double startPhase = -0.35;
    static constexpr double endPhase = 1.35;

    AutomationConsoleShimmerText(std::string text, platform::ui::FontSpec font, QColor baseColor, QWidget* parent = nullptr);

    void setText(std::string text);
    void setLook(platform::ui::FontSpec font, QColor baseColor);
    const std::string& text() const { return text_; }
    // Where the band is, in units of the text's width plus the band's.
    double phase() const { return phase_.value(); }
    // The band's left edge and width for a text `width` wide at `phase`.
    static std::pair<double, double> band(double width, double phase);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::string text_;
    platform::ui::FontSpec font_;
    QColor baseColor_;
    platform::ui::AnimatedValue<double> phase_;
};

}  // namespace mireluneoverlays
