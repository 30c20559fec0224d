#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Animation.h>

#include <QAbstractButton>
#include <QColor>

#include <optional>
#include <string>

class QPainter;
class QPalette;
class QRectF;

namespace sonatrasettings {

// One segment of the catalogue's tab switcher: the accent label over a glass capsule when
// selected, the secondary label and no background otherwise.
struct TranscriptionModelsTabButtonStyle {
    bool isSelected = false;
    QColor labelColor(const QPalette& palette) const;
    void drawBackground(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// One filter chip of the catalogue: as a tab segment, with a faint capsule behind it when off.
struct TranscriptionModelsFilterChipStyle {
    bool isSelected = false;
    QColor labelColor(const QPalette& palette) const;
    void drawBackground(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// How both styles answer a press: shrink to 0.985 about the centre, eased out over 0.15 s.
namespace TranscriptionModelsPressScale {
inline constexpr double pressed = 0.985;
inline platform::ui::Animation animation() { return platform::ui::Animation::easeOut(0.15); }
}  // namespace TranscriptionModelsPressScale

// A capsule button drawn in one of the two styles: an optional symbol, the title and an
// optional badge, scaled while pressed. Main thread.
class TranscriptionModelsCapsuleButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { tab, chip };

    TranscriptionModelsCapsuleButton(Kind kind, std::string title, std::string symbol = {}, std::optional<std::string> badge = std::nullopt,
                                     QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    const std::optional<std::string>& badge() const { return badge_; }
    double scale() const { return scale_.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor labelColor() const;
    Kind kind_;
    std::string symbol_;
    std::optional<std::string> badge_;
    bool selected_ = false;
    platform::ui::AnimatedValue<double> scale_;
};

}  // namespace sonatrasettings
