#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

namespace mireluneoverlays {

class OverlayPanelBackground;
class SonatraErrorCloseAction;
class SonatraErrorHeader;
class SonatraErrorOverlayCardModel;

// The error card, centred in its panel: the warning sign and the error's text, the hint for the
// remote's Back button, and the close button with the countdown ring, on the card's background.
// It fades and rises into place when it appears; the pointer over it, margin included, pauses
// the countdown. Main thread.
class SonatraErrorOverlayView final : public QWidget {
    Q_OBJECT

public:
    explicit SonatraErrorOverlayView(SonatraErrorOverlayCardModel& card, QWidget* parent = nullptr);

    SonatraErrorHeader& header() const { return *header_; }
    QLabel& reminder() const { return *reminder_; }
    SonatraErrorCloseAction& closeAction() const { return *closeAction_; }
    // The card's offset below its place as drawn now: 18 before it appears, 0 after.
    double drawnRise() const { return 18 * (1 - appear_.value()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void cardChanged();
    void layOut();
    QRectF cardRect() const;

    SonatraErrorOverlayCardModel& card_;
    OverlayPanelBackground* background_;
    SonatraErrorHeader* header_;
    QLabel* reminder_;
    SonatraErrorCloseAction* closeAction_ = nullptr;
    QGraphicsOpacityEffect* opacity_;
    platform::ui::AnimatedValue<double> appear_;
    bool hasAppeared_ = false;
};

}  // namespace mireluneoverlays
