/*
 * Shows one bubble at the bottom centre of a translucent widget and keeps it in step with the
 * panel state. Presentation changes create, refill or delete the bubble, while visibility and
 * entry scale run through two animated values that meet in a single graphics effect. After new
 * content or a layout request the bubble is placed again and its wanted size goes out through a
 * callback, which the hosting function ties to the panel.
 */
#include <mireluneoverlays/SiriTextOverlayRootView.h>

#include "ScaleFadeEffect.h"

#include <mireluneoverlays/SiriOrbMetadataOverlay.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <platform/ui/WindowPort.h>

#include <QEvent>
#include <QPainter>

namespace mireluneoverlays {

SiriTextOverlayRootView::SiriTextOverlayRootView(SiriTextOverlayPanelState& state, std::function<void(platform::Size)> onSizeChange,
                                                 QWidget* parent)
    : QWidget(parent),
      state_(state),
      onSizeChange_(std::move(onSizeChange)),
      opacity_(state.isVisible() ? 1.0 : 0.0, [this](const double& value) {
          // The effect takes scale and opacity together, so each animated value passes the other's
          // current value along. There is no effect while there is no bubble.
          if (effect_) effect_->set(scale_.value(), value);
      }),
      scale_(state.entryScale(), [this](const double& value) {
          if (effect_) effect_->set(value, opacity_.value());
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&state_, &SiriTextOverlayPanelState::presentationChanged, this, [this] { presentationChanged(); });
    connect(&state_, &SiriTextOverlayPanelState::isVisibleChanged, this,
            [this] { opacity_.animate(state_.isVisible() ? 1.0 : 0.0, state_.isVisibleAnimation()); });
    connect(&state_, &SiriTextOverlayPanelState::entryScaleChanged, this,
            [this] { scale_.animate(state_.entryScale(), state_.entryScaleAnimation()); });
    // The state may already hold a presentation, for which no signal would come.
    presentationChanged();
}

void SiriTextOverlayRootView::presentationChanged() {
    const auto& presentation = state_.presentation();
    if (!presentation || !presentation->hasContent()) {
        // A widget owns its graphics effect, so this deletes the effect too. Clearing effect_
        // keeps the animation callbacks away from a dangling pointer.
        delete bubble_;
        bubble_ = nullptr;
        effect_ = nullptr;
        return;
    }
    if (!bubble_) {
        bubble_ = new SiriOrbMetadataOverlay(*presentation, this);
        effect_ = new ScaleFadeEffect;
        // A bubble created in mid-animation joins at the current scale and opacity.
        effect_->set(scale_.value(), opacity_.value());
        bubble_->setGraphicsEffect(effect_);
        bubble_->installEventFilter(this);
    } else {
        bubble_->setContent(*presentation);
    }
    place();
    reportSize();
}

void SiriTextOverlayRootView::reportSize() {
    if (!bubble_ || !onSizeChange_) return;
    const QSize size = bubble_->sizeHint();
    onSizeChange_({double(size.width()), double(size.height())});
}

void SiriTextOverlayRootView::place() {
    if (!bubble_) return;
    const QSize size = bubble_->sizeHint();
    // A 200 by 60 bubble in a 300 by 100 view goes to x 50, y 40.
    bubble_->setGeometry((width() - size.width()) / 2, height() - size.height(), size.width(), size.height());
}

// The bubble asks for a new layout when its live text commits: it is measured again.
bool SiriTextOverlayRootView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bubble_ && event->type() == QEvent::LayoutRequest) {
        place();
        reportSize();
    }
    return QWidget::eventFilter(watched, event);
}

void SiriTextOverlayRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

SiriTextOverlayRootView* hostSiriTextOverlayRootView(VoiceCaptureSiriTextOverlayPanel& panel, platform::ui::WindowPort& window) {
    // The callback holds a reference to the panel and the root uses the panel's state, so the
    // panel must outlive the root.
    auto* root = new SiriTextOverlayRootView(panel.state(), [&panel](platform::Size size) { panel.scheduleContentSizeDidChange(size); });
    window.configureTransparentHosting(root);
    return root;
}

}  // namespace mireluneoverlays
