#pragma once

#include <platform/ui/Binding.h>

#include <QWidget>

namespace platform::ui {

// A slider over a closed range without steps, `width` points wide, writing through its binding.
class CleanSlider final : public QWidget {
    Q_OBJECT

public:
    CleanSlider(Binding<double> value, double minimum, double maximum, double width, QWidget* parent = nullptr);

    // Sets the value, kept within the range, as a drag to it would.
    void setValue(double value);
    double value() const { return value_.get(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double valueAt(double x) const;
    double trackLeft() const;
    double trackWidth() const;

    Binding<double> value_;
    double minimum_, maximum_, width_;
};

}  // namespace platform::ui
