#pragma once

#include <QAbstractButton>

namespace platform::ui {

// An on/off switch whose label is hidden, the row around it naming it: a capsule track, the
// accent while on, and its knob. Off, the track still stands out 3:1 from the window.
class Switch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::ui
