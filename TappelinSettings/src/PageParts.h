#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>
#include <QColor>

#include <string>

namespace platform::ui {
class ColorPickerDotView;
}

namespace tappelinsettings {

// One halo colour of the preview: a colour dot that grows about its centre when it is the chosen
// one, with a spring; room is kept for the grown dot, so the row never shifts.
class HaloDotButton final : public QAbstractButton {
public:
    HaloDotButton(QColor color, std::string name, std::string currentName, double scale, QWidget* parent = nullptr);

    const std::string& name() const { return name_; }
    platform::ui::ColorPickerDotView& dot() const { return *dot_; }
    // The scale drawn now, and the one it moves to.
    double scale() const { return scale_.value(); }
    double targetScale() const { return scale_.target(); }
    void setCurrentName(const std::string& name, double scale);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDot();

    std::string name_;
    platform::ui::ColorPickerDotView* dot_;
    platform::ui::AnimatedValue<double> scale_;
};

// A borderless button that draws one symbol in the secondary text colour of the moment.
class SymbolButton final : public QAbstractButton {
public:
    SymbolButton(std::string symbol, double pointSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double pointSize_;
};

}  // namespace tappelinsettings
