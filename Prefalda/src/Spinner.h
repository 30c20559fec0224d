#pragma once

#include <QWidget>

namespace prefalda {

// A small busy indicator: twelve spokes, drawn still (the scan's line shows that work goes on
// without needing the frame clock).
class Spinner final : public QWidget {
public:
    explicit Spinner(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace prefalda
