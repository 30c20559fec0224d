#pragma once

#include <mirelunefeaturecore/GlassEffectModifier.h>

#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>

namespace mirelunefeature {

// A glass capsule button: its label padded 6 by 12 in the 11-point medium system font, white on
// blue-tinted glass when prominent, the page's text colour on plain glass otherwise; it shrinks
// to 0.97 while pressed, easing out over 0.15 s. Main thread.
class MacGlassButtonStyle final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 8;
    static constexpr double pressedScale = 0.97;

    MacGlassButtonStyle(bool prominent, const QString& title, const QString& symbol = {}, QWidget* parent = nullptr);

    bool prominent() const { return prominent_; }
    double scale() const { return scale_.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool prominent_;
    QString symbol_;
    platform::ui::AnimatedValue<double> scale_;
};

// Shared with the reduced dashboard's view.
using mirelunefeaturecore::GlassEffectModifier;

}  // namespace mirelunefeature
