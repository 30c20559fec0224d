#include <platform/ui/WindowFrame.h>

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace platform::ui {

namespace {

constexpr const char* frameFitterName = "mireluneFrameFitter";

// A minimum size that the frame leaves no room for gives way to the frame.
void fitIntoFrame(QWidget& window, const QRect& frame) {
    const QRect client = frame.marginsRemoved(window.windowHandle()->frameMargins());
    window.setMinimumSize(window.minimumSize().boundedTo(client.size()));
    window.setGeometry(client);
}

// The window's frame, its client area at its size where that fits, centred in `area`.
QRect centredFrame(const QWidget& window, const QRect& area) {
    const QMargins margins = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QSize size = window.size().grownBy(margins).boundedTo(area.size());
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

// The decorations' sizes reach Qt from the window manager with no event of their own, before the
// window's first expose; so the window is fitted then, once, into the frame known by then.
class FrameFitter final : public QObject {
public:
    FrameFitter(QWidget& window, std::function<QRect()> frame) : QObject(&window), window_(window), frame_(std::move(frame)) {
        setObjectName(frameFitterName);
        window.installEventFilter(this);
        if (QWindow* handle = window.windowHandle()) handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWindow* handle = window_.windowHandle();
        if (watched == &window_ && event->type() == QEvent::Show && handle) handle->installEventFilter(this);
        if (!done_ && handle && watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            done_ = true;
            fitIntoFrame(window_, frame_());
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<QRect()> frame_;
    bool done_ = false;
};

// Fits a shown window now; a window not shown yet is placed at the frame's origin with the
// frame's size as its client area, and fitted when it is first exposed.
void fit(QWidget& window, std::function<QRect()> frame) {
    for (QObject* earlier : window.findChildren<QObject*>(frameFitterName, Qt::FindDirectChildrenOnly)) delete earlier;
    if (QWindow* handle = window.windowHandle(); handle && handle->isExposed()) {
        fitIntoFrame(window, frame());
        return;
    }
    const QRect guess = frame();
    window.move(guess.topLeft());
    window.resize(guess.size());
    new FrameFitter(window, std::move(frame));
}

}  // namespace

void WindowFrame::place(QWidget& window, const QRect& frame) {
    fit(window, [frame] { return frame; });
}

void WindowFrame::centre(QWidget& window, const QRect& area) {
    fit(window, [&window, area] { return centredFrame(window, area); });
}

}  // namespace platform::ui
