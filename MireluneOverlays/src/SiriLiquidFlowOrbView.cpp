/*
 * Hosts the orb in a Qt widget and tells its container when the widget enters or leaves a visible
 * window. Show and hide events and a filter on the top-level window feed one flag, wasInWindow_,
 * so each entry and exit is reported once. The container in turn reads sizes and visibility back
 * through this widget's geometry methods.
 */
#include <mireluneoverlays/SiriLiquidFlowOrbView.h>

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <QEvent>

namespace mireluneoverlays {

SiriLiquidFlowOrbView::SiriLiquidFlowOrbView(QWidget* parent)
    : QWidget(parent),
      orb_(new platform::ui::LiquidGlassOrbContainer(VoiceCaptureOverlayLayout::siriOrbSize, nullptr, 0.7, this)),
      container_(std::make_unique<SiriLiquidFlowOrbContainerView>(*orb_, static_cast<const OrbHostGeometry&>(*this))) {
    setAttribute(Qt::WA_TranslucentBackground);
    orb_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = int(VoiceCaptureOverlayLayout::siriOrbViewSide);
    resize(side, side);
    placeOrb();
}

// The container refers to the orb, a child that QWidget's destructor deletes later, so the
// container goes first.
SiriLiquidFlowOrbView::~SiriLiquidFlowOrbView() { container_.reset(); }

QSize SiriLiquidFlowOrbView::sizeHint() const {
    const int side = int(VoiceCaptureOverlayLayout::siriOrbViewSide);
    return {side, side};
}

void SiriLiquidFlowOrbView::update(platform::ui::OrbMode mode, platform::ui::AudioBands bands, bool isVisible) {
    container_->update(mode, bands, isVisible);
    // The frame is computed again because it depends on the size the orb currently requires.
    placeOrb();
}

void SiriLiquidFlowOrbView::placeOrb() {
    const platform::Rect frame = container_->orbFrame();
    orb_->setGeometry(int(frame.origin.x), int(frame.origin.y), int(frame.size.width), int(frame.size.height));
}

void SiriLiquidFlowOrbView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOrb();
}

void SiriLiquidFlowOrbView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The top-level window can change when the widget is reparented, so the filter moves from the
    // old window to the new one.
    if (watchedWindow_ != window()) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    if (!wasInWindow_ && isInWindow()) {
        wasInWindow_ = true;
        container_->viewDidMoveToWindow(true);
    }
}

void SiriLiquidFlowOrbView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (wasInWindow_) {
        // Clearing the flag lets the next show count as a new entry.
        wasInWindow_ = false;
        container_->viewDidMoveToWindow(false);
    }
}

bool SiriLiquidFlowOrbView::eventFilter(QObject* watched, QEvent* event) {
    // Covers a window shown while this widget is visible but not yet counted as inside it. The
    // flag keeps showEvent from reporting the same entry again, and the event is passed on, not
    // consumed.
    if (watched == watchedWindow_ && event->type() == QEvent::Show && !wasInWindow_ && isVisible()) {
        wasInWindow_ = true;
        container_->viewDidMoveToWindow(true);
    }
    return QWidget::eventFilter(watched, event);
}

// A widget has a top-level window at any time, so being in a window is taken to mean that this
// window is visible.
bool SiriLiquidFlowOrbView::isInWindow() const { return window()->isVisible(); }
bool SiriLiquidFlowOrbView::isWindowVisible() const { return window()->isVisible(); }
platform::Size SiriLiquidFlowOrbView::bounds() const { return {double(width()), double(height())}; }

platform::Rect SiriLiquidFlowOrbView::windowFrame() const {
    const QRect frame = window()->geometry();
    return {{double(frame.x()), double(frame.y())}, {double(frame.width()), double(frame.height())}};
}

bool SiriLiquidFlowOrbView::isOrbInWindow() const { return isInWindow() && orb_->isVisible(); }
platform::Size SiriLiquidFlowOrbView::orbBounds() const { return {double(orb_->width()), double(orb_->height())}; }

}  // namespace mireluneoverlays
