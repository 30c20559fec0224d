#include <mireluneoverlays/SonatraErrorOverlayRootView.h>

#include <mireluneoverlays/SonatraErrorOverlayCardModel.h>
#include <mireluneoverlays/SonatraErrorOverlayView.h>

namespace mireluneoverlays {

SonatraErrorOverlayRootView::SonatraErrorOverlayRootView(SonatraErrorOverlayCardModel& card, QWidget* parent) : QWidget(parent), card_(card) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&card_, &SonatraErrorOverlayCardModel::presenceChanged, this, [this] { presenceChanged(); });
    presenceChanged();
}

void SonatraErrorOverlayRootView::presenceChanged() {
    delete view_;
    view_ = nullptr;
    if (!card_.presentation()) return;
    view_ = new SonatraErrorOverlayView(card_, this);
    view_->setGeometry(rect());
    view_->show();
}

void SonatraErrorOverlayRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_) view_->setGeometry(rect());
}

}  // namespace mireluneoverlays
