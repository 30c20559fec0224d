/*
 * Reports a widget's resizes to a callback through an event filter. The filter object is a child
 * of the widget it watches, so it needs no cleanup by the caller, and deleting it earlier ends the
 * reports.
 */
#include <scoutlane/ReadSize.h>

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace scoutlane {

namespace {

class SizeReporter final : public QObject {
public:
    SizeReporter(QWidget& widget, std::function<void(QSizeF)> onChange)
        : QObject(&widget), onChange_(std::move(onChange)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) onChange_(static_cast<QResizeEvent*>(event)->size());
        // The base class returns false, so the widget still receives the event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QSizeF)> onChange_;
};

}  // namespace

QObject* readSize(QWidget& widget, std::function<void(QSizeF)> onChange) {
    auto* reporter = new SizeReporter(widget, std::move(onChange));
    widget.installEventFilter(reporter);
    return reporter;
}

}  // namespace scoutlane
