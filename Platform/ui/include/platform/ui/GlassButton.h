#pragma once

#include <platform/ui/TextMeasurer.h>

#include <QAbstractButton>

#include <string>

namespace platform::ui {

// A capsule button over the ultra-thin material, with a title and an optional symbol before it.
// The glass look tints the capsule lightly; the prominent look fills it with the accent colour
// (the palette's highlight) and draws its label in the highlighted text colour.
class GlassButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { glass, prominentGlass };

    GlassButton(Look look, std::string title, std::string symbol = {}, FontSpec font = FontSpec::system(11, mediumWeight),
                QWidget* parent = nullptr);
    Look look() const { return look_; }
    const std::string& symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    std::string symbol_;
    FontSpec font_;
};

}  // namespace platform::ui
