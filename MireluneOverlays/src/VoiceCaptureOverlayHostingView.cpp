/*
 * Hosts the status overlay's content in a transparent container, and connects it to the root view
 * that decides what is shown. Content changes from the root refresh the inputs and the placement,
 * while visibility changes animate opacity_ and scale_, which feed one graphics effect. Show and
 * hide events go back to the root as appear() and disappear(). The view owns the root and holds a
 * share of the model, and both must outlive content_.
 */
#include <mireluneoverlays/VoiceCaptureOverlayHostingView.h>

#include "ScaleFadeEffect.h"

#include <mireluneoverlays/SonatraStatusOverlayContentView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayRootView.h>

#include <QEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <utility>

namespace mireluneoverlays {

namespace {

// The overlays are always drawn in the dark appearance: light text on their dark backdrops,
// whatever the desktop's scheme.
QPalette darkAppearance(QPalette palette) {
    const QColor text(236, 236, 238), secondary(174, 174, 180);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText}) palette.setColor(role, text);
    palette.setColor(QPalette::PlaceholderText, secondary);
    // Fully transparent, so Qt paints no fill of its own over the overlay's backdrop.
    palette.setColor(QPalette::Base, QColor(0, 0, 0, 0));
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 0));
    palette.setColor(QPalette::Button, QColor(52, 52, 56));
    return palette;
}

}  // namespace

VoiceCaptureOverlayHostingView::VoiceCaptureOverlayHostingView(std::shared_ptr<VoiceCaptureOverlayModel> model,
                                                               std::unique_ptr<VoiceCaptureOverlayRootView> root, platform::Pasteboard& pasteboard)
    : model_(std::move(model)),
      root_(std::move(root)),
      container_(new QWidget),
      content_(new SonatraStatusOverlayContentView(*model_, root_->targetScreen(), pasteboard, this)),
      effect_(new ScaleFadeEffect),
      opacity_(root_->isVisible() ? 1.0 : 0.0, [this](const double&) { applyEffect(); }),
      scale_(root_->overlayVisibilityScale(), [this](const double&) { applyEffect(); }) {
    // The container becomes the parent and so deletes this view along with itself. The layout,
    // with no margins, keeps the view as large as the container.
    setParent(container_);
    auto* fill = new QVBoxLayout(container_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);
    setAttribute(Qt::WA_TranslucentBackground);
    container_->setAttribute(Qt::WA_TranslucentBackground);
    // Set on the container so that the widgets inside inherit it.
    container_->setPalette(darkAppearance(container_->palette()));
    // content_ takes ownership of the effect, so it must not be deleted separately.
    content_->setGraphicsEffect(effect_);
    applyEffect();
    root_->setVisibilityListener([this](bool visible, const platform::ui::Animation& animation) {
        opacity_.animate(visible ? 1.0 : 0.0, animation);
        scale_.animate(root_->overlayVisibilityScale(), animation);
    });
    root_->setContentListener([this] { contentChanged(); });
    // Fetches the first inputs directly, as the listener has only just been set.
    contentChanged();
}

// Left to QWidget's destructor, the child would go only after the members were destroyed. The
// pointer is cleared before the delete, so event() finds null if a layout request arrives
// meanwhile.
VoiceCaptureOverlayHostingView::~VoiceCaptureOverlayHostingView() {
    // The content reads the model and the root view: it goes while both are still here.
    delete std::exchange(content_, nullptr);
    root_->setVisibilityListener({});
    root_->setContentListener({});
}

// Fully shown content is drawn directly: the effect only runs while it fades or scales.
void VoiceCaptureOverlayHostingView::applyEffect() {
    const double opacity = opacity_.value(), scale = scale_.value();
    effect_->set(scale, opacity);
    // Both values count: at opacity 1 and scale 0.96 the effect stays on, and it goes off only
    // once the scale is exactly 1 as well.
    effect_->setEnabled(opacity < 1 || scale != 1);
}

void VoiceCaptureOverlayHostingView::contentChanged() {
    // Comes first, because place() reads the composition and size hint that follow from the
    // inputs.
    content_->setInputs(root_->contentInputs());
    content_->setVisible(root_->shouldRenderActiveOverlay());
    effect_->setAnchorsAtBottom(root_->anchorsAtBottom());
    place();
}

// The content's hint plus the safety margin on both sides: 200 by 40 with a margin of 12 gives 224
// by 64. An invalid hint is -1 and counts as 0.
platform::Size VoiceCaptureOverlayHostingView::fittingSize() const {
    const QSize hint = content_->sizeHint();
    const double padding = 2 * root_->standardCaptureHostSafety();
    return {double(std::max(hint.width(), 0)) + padding, double(std::max(hint.height(), 0)) + padding};
}

void VoiceCaptureOverlayHostingView::syncToContainer() { setGeometry(container_->rect()); }

void VoiceCaptureOverlayHostingView::place() {
    const int padding = int(root_->standardCaptureHostSafety());
    const QRect inner = rect().adjusted(padding, padding, -padding, -padding);
    // This composition fills the whole inner area; the others keep their hinted size and are
    // centred across it.
    if (content_->content().composition() == SonatraStatusOverlayContent::Composition::console) {
        content_->setGeometry(inner);
        return;
    }
    // Limited to the inner area first, then kept from going negative when the view is smaller than
    // its margins.
    const QSize size = content_->sizeHint().boundedTo(inner.size()).expandedTo(QSize(0, 0));
    const int x = inner.x() + (inner.width() - size.width()) / 2;
    // QRect::bottom() is one less than y plus height, hence the + 1. An inner area at 12 and 100
    // high has bottom() 111, so content 40 high starts at 72 and ends at 112.
    const int y = root_->anchorsAtBottom() ? inner.bottom() + 1 - size.height() : inner.y();
    content_->setGeometry(x, y, size.width(), size.height());
}

// Reports the drawn part in the container's coordinates, or an empty list when nothing is shown.
// isVisibleTo() ignores whether the container itself is visible.
std::vector<platform::Rect> VoiceCaptureOverlayHostingView::drawnRegion(platform::Size) const {
    if (!root_->shouldRenderActiveOverlay() || !content_->isVisibleTo(container_)) return {};
    const auto drawn = content_->drawnRect();
    if (!drawn) return {};
    const QRect local = drawn->translated(content_->mapTo(container_, QPoint(0, 0)));
    return {platform::Rect{{double(local.x()), double(local.y())}, {double(local.width()), double(local.height())}}};
}

// The content asks for a new size whenever it rebuilds (a queued pass after the inputs changed).
bool VoiceCaptureOverlayHostingView::event(QEvent* event) {
    // Places the content again once its hint is up to date; the place() in contentChanged() may
    // still have used the old one.
    if (event->type() == QEvent::LayoutRequest && content_) place();
    return QWidget::event(event);
}

void VoiceCaptureOverlayHostingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void VoiceCaptureOverlayHostingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    root_->appear();
}

void VoiceCaptureOverlayHostingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    root_->disappear();
}

}  // namespace mireluneoverlays
