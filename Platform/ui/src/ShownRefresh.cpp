#include <platform/ui/ShownRefresh.h>

#include <QEvent>
#include <QWidget>

namespace platform::ui {

ShownRefresh::ShownRefresh(QWidget& view, std::function<void()> refresh) : QObject(&view), view_(view), refresh_(std::move(refresh)) {
    view_.installEventFilter(this);
}

void ShownRefresh::request() {
    if (!view_.isVisible()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    refresh_();
}

// The show event comes before the view is painted, so it is drawn with the latest state.
bool ShownRefresh::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show && pending_) {
        pending_ = false;
        refresh_();
    }
    return false;
}

}  // namespace platform::ui
