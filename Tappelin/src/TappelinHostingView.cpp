#include <tappelin/TappelinHostingView.h>

#include <QWheelEvent>

#include <cmath>

namespace tappelin {

TappelinHostingView::TappelinHostingView(QWidget* rootView, QWidget* parent) : QWidget(parent), rootView_(rootView) {
    rootView_->setParent(this);
    rootView_->setGeometry(rect());
}

double TappelinHostingView::verticalDelta(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull()) return event.pixelDelta().y();
    return event.angleDelta().y() / 120.0;
}

void TappelinHostingView::scrollWheel(double delta) const {
    if (std::abs(delta) > 0.01 && onScrollWheel_) onScrollWheel_(delta);
}

void TappelinHostingView::wheelEvent(QWheelEvent* event) {
    scrollWheel(verticalDelta(*event));
    event->accept();
}

void TappelinHostingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rootView_->setGeometry(rect());
}

}  // namespace tappelin
