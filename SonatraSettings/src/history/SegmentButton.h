#pragma once

#include <QPushButton>

namespace sonatrasettings {

// One segment of a picker: outlined on the window while not chosen, filled with the accent when
// chosen, with room on either side of its title.
class SegmentButton final : public QPushButton {
    Q_OBJECT

public:
    explicit SegmentButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace sonatrasettings
