#pragma once

#include <QWidget>

namespace mireluneoverlays {

class SonatraErrorOverlayCardModel;
class SonatraErrorOverlayView;

// The error panel's content: the card while there is an error, nothing otherwise.
class SonatraErrorOverlayRootView final : public QWidget {
    Q_OBJECT

public:
    explicit SonatraErrorOverlayRootView(SonatraErrorOverlayCardModel& card, QWidget* parent = nullptr);

    // None while there is no error.
    SonatraErrorOverlayView* card() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void presenceChanged();

    SonatraErrorOverlayCardModel& card_;
    SonatraErrorOverlayView* view_ = nullptr;
};

}  // namespace mireluneoverlays
