#include <platform/ui/WindowFrame.h>

#include <QEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

namespace {

constexpr const char* frameFitterName = "mireluneFrameFitter";

// A minimum size that the frame leaves no room for gives way to the frame.
void fitIntoFrame(QWidget& window, const QRect& frame) {
    const QRect client = frame.marginsRemoved(window.windowHandle()->frameMargins());
    window.setMinimumSize(window.minimumSize().boundedTo(client.size()));
    window.setGeometry(client);
}

// The decorations' sizes reach Qt from the window manager with no event of their own, before the
// window's first expose; so the window is fitted then, once.
class FrameFitter final : public QObject {
public:
    FrameFitter(QWidget& window, const QRect& frame) : QObject(&window), window_(window), frame_(frame) {
        setObjectName(frameFitterName);
        window.installEventFilter(this);
        if (QWindow* handle = window.windowHandle()) handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWindow* handle = window_.windowHandle();
        if (watched == &window_ && event->type() == QEvent::Show && handle) handle->installEventFilter(this);
        if (!done_ && handle && watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            done_ = true;
            fitIntoFrame(window_, frame_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QRect frame_;
    bool done_ = false;
};

}  // namespace

void WindowFrame::place(QWidget& window, const QRect& frame) {
    for (QObject* earlier : window.findChildren<QObject*>(frameFitterName, Qt::FindDirectChildrenOnly)) delete earlier;
    if (QWindow* handle = window.windowHandle(); handle && handle->isExposed()) {
        fitIntoFrame(window, frame);
        return;
    }
    // A top-level window's move places its frame; its size stays the client area's until the
    // decorations are known.
    window.move(frame.topLeft());
    window.resize(frame.size());
    new FrameFitter(window, frame);
}

}  // namespace platform::ui
