#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform::ui {

// A view's redraw that waits while the view is not shown: request() redraws at once while the
// view is visible, and otherwise once, when it is shown again. A page left behind another section
// or in a hidden window so does no work for changes nobody sees, and shows the latest state when
// it comes back. It lives as the view's child. Main thread.
class ShownRefresh final : public QObject {
public:
    ShownRefresh(QWidget& view, std::function<void()> refresh);

    void request();
    // Whether a request waits for the view to be shown.
    bool isPending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& view_;
    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace platform::ui
