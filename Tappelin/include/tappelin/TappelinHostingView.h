#pragma once

#include <tappelin/TappelinScrollHandling.h>

#include <QWidget>

class QWheelEvent;

namespace tappelin {

// Holds the keyboard's root view and hands the vertical scroll of the pointing device to
// onScrollWheel. The scroll is consumed every time: the content never scrolls. Main thread.
class TappelinHostingView final : public QWidget, public TappelinScrollHandling {
    Q_OBJECT

public:
    // Takes ownership of `rootView`, which fills this view.
    explicit TappelinHostingView(QWidget* rootView, QWidget* parent = nullptr);

    const ScrollHandler& onScrollWheel() const override { return onScrollWheel_; }
    void setOnScrollWheel(ScrollHandler handler) override { onScrollWheel_ = std::move(handler); }
    QWidget* rootView() const { return rootView_; }

    // One wheel event's vertical delta: its pixel delta when it has one, else one line per notch.
    static double verticalDelta(const QWheelEvent& event);
    // Calls the handler when the delta's magnitude is above 0.01.
    void scrollWheel(double delta) const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* rootView_;
    ScrollHandler onScrollWheel_;
};

}  // namespace tappelin
