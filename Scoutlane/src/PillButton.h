#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/TextMeasurer.h>

#include <QColor>
#include <QToolButton>

#include <optional>
#include <string>

namespace scoutlane {

// A flat button of the panel: a filled capsule or rounded rectangle, an optional icon and a text,
// with room for a provider icon before them. It can come and go with a scale-and-fade.
class PillButton final : public QToolButton {
public:
    static constexpr double transitionSeconds = 0.2;

    // A negative radius draws a capsule.
    PillButton(std::string text, platform::ui::FontSpec font, double radius, QWidget* parent);

    void setLook(QColor fill, QColor textColor, std::optional<QColor> border = std::nullopt, double borderWidth = 1.8);
    void setIcon(std::string name, double size);
    // Room of `size` before the text, 5 from the leading edge, where `icon` (if any) sits centred.
    void setLeadingSpace(QWidget* icon, double size);
    void setPadding(double leading, double trailing, double height);
    QSize sizeHint() const override;

    // Scales up from its centre and fades in, or the reverse, then hides; it takes no clicks
    // while it goes.
    void setPresent(bool present);
    // Gone at once, without the transition.
    void setAbsent();
    double presence() const { return presence_.value(); }
    QWidget* leadingIcon() const { return leadingIcon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    platform::ui::FontSpec font_;
    double radius_;
    QColor fill_ = Qt::transparent;
    QColor textColor_ = Qt::black;
    std::optional<QColor> border_;
    double borderWidth_ = 1.8;
    std::string icon_;
    double iconSize_ = 0;
    double leading_ = 0;
    QWidget* leadingIcon_ = nullptr;
    double padLeading_ = 8;
    double padTrailing_ = 8;
    double height_ = 20;
    platform::ui::AnimatedValue<double> presence_;
};

}  // namespace scoutlane
