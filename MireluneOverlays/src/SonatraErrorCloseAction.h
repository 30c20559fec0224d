#pragma once

#include <QAbstractButton>

#include <string>

namespace mireluneoverlays {

class CountdownRingView;

// The error card's close button: the countdown ring around a cross, and the close title, on a
// faint capsule. Its ring empties as the dismissal nears.
class SonatraErrorCloseAction final : public QAbstractButton {
    Q_OBJECT

public:
    SonatraErrorCloseAction(std::string title, double buttonSize, double iconFontSize, double ringLineWidth, QWidget* parent);

    void setRingProgress(double progress);
    CountdownRingView& ring() const { return *ring_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double titleFontSize() const;

    std::string title_;
    double buttonSize_;
    double iconFontSize_;
    CountdownRingView* ring_;
};

}  // namespace mireluneoverlays
