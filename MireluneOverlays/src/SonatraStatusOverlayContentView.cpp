#include <mireluneoverlays/SonatraStatusOverlayContentView.h>

#include <mireluneoverlays/StatusOverlayBackground.h>
#include <mireluneoverlays/StatusOverlayCardViews.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayView.h>

#include <platform/ui/Paint.h>


namespace mireluneoverlays {

namespace {

using Composition = SonatraStatusOverlayContent::Composition;
using StageContent = SonatraStatusOverlayContent::StageContent;

// Margins the looks keep around what they draw: the capsule's around its surface, the cards'
// around themselves for their shadow.
int drawnInset(StageContent content, bool isStandardStyle) {
    switch (content) {
    case StageContent::captureIndicator: return isStandardStyle ? 12 : 0;
    case StageContent::statusCard:
    case StageContent::confirmationCard: return isStandardStyle ? 24 : 0;
    default: return 0;
    }
}

}  // namespace

SonatraStatusOverlayContentView::SonatraStatusOverlayContentView(VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen,
                                                                 platform::Pasteboard& pasteboard, QWidget* parent)
    : QWidget(parent), content_(model, std::move(targetScreen), {}), pasteboard_(pasteboard) {
    setAttribute(Qt::WA_TranslucentBackground);
    backdrop_ = new StatusOverlayBackground(this);
    // Any change of the model may change what shows.
#define MIRELUNE_CONTENT_FOLLOWS(type, name, initial) \
    QObject::connect(&model, &VoiceCaptureOverlayModel::name##Changed, this, [this] { scheduleRebuild(); });
    MIRELUNE_OVERLAY_MODEL_COMPARED(MIRELUNE_CONTENT_FOLLOWS)
    MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(MIRELUNE_CONTENT_FOLLOWS)
#undef MIRELUNE_CONTENT_FOLLOWS
    rebuild();
}

void SonatraStatusOverlayContentView::setInputs(SonatraStatusOverlayContent::Inputs inputs) {
    content_.update(std::move(inputs));
    scheduleRebuild();
}

void SonatraStatusOverlayContentView::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        rebuildPending_ = false;
        rebuild();
    }, Qt::QueuedConnection);
}

void SonatraStatusOverlayContentView::rebuild() {
    const Shown now{content_.contentForStage(), content_.composition()};
    const bool indicatorShown = now.content == StageContent::captureIndicator || now.content == StageContent::idleIndicator;
    if (shown_ == now && indicatorShown && indicator_) {
        indicator_->setPresentation(now.content == StageContent::idleIndicator ? content_.idlePresentation() : content_.capturePresentation());
        indicator_->refresh();
    } else if (shown_ == now && now.content == StageContent::automationConsole) {
        static_cast<AutomationConsoleCardView*>(stage_)->refresh();
    } else {
        delete stage_;
        indicator_ = nullptr;
        stage_ = makeStageWidget();
        if (stage_) stage_->show();
        shown_ = now;
    }
    backdrop_->setVisible(now.composition == Composition::island);
    backdrop_->setLook(SonatraStatusOverlayContent::Backdrop::island, content_.islandBackdropShape());
    updateGeometry();
    place();
}

QWidget* SonatraStatusOverlayContentView::makeStageWidget() {
    if (content_.composition() == Composition::compactPill) return new StatusOverlayPromptHintView(content_, true, this);
    switch (content_.contentForStage()) {
    case StageContent::nothing: return nullptr;
    case StageContent::captureIndicator:
    case StageContent::idleIndicator: {
        const bool idle = content_.contentForStage() == StageContent::idleIndicator;
        indicator_ = new VoiceCaptureOverlayView(content_.model(), idle ? content_.idlePresentation() : content_.capturePresentation(),
                                                 content_.targetScreen(), this);
        return indicator_;
    }
    case StageContent::statusCard:
        return new StatusCardView(content_, content_.statusCardSymbol(), content_.inputs().resultSummary.value_or(""),
                                  content_.inputs().resultDetail,
                                  content_.model().resultIsCancellation() ? platform::ui::Paint::gray() : platform::ui::Paint::green(),
                                  this);
    case StageContent::confirmationCard: return new AutomationConfirmationCardView(content_, this);
    case StageContent::automationConsole: return new AutomationConsoleCardView(content_, pasteboard_, this);
    }
    return nullptr;
}

QSize SonatraStatusOverlayContentView::sizeHint() const {
    switch (content_.composition()) {
    case Composition::console: return {};
    case Composition::compactPill:
    case Composition::island: return {int(content_.targetWidth()), int(std::max(content_.targetHeight(), 0.0))};
    case Composition::plain: return stage_ ? stage_->sizeHint() : QSize();
    }
    return {};
}

void SonatraStatusOverlayContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SonatraStatusOverlayContentView::place() {
    const QRect bounds = rect();
    if (content_.composition() == Composition::island) {
        const QRect island((width() - int(content_.targetWidth())) / 2, 0, int(content_.targetWidth()), int(std::max(content_.targetHeight(), 0.0)));
        backdrop_->setGeometry(island);
        backdrop_->lower();
        if (stage_) stage_->setGeometry(island);
        return;
    }
    if (!stage_) return;
    if (content_.composition() == Composition::console) {
        stage_->setGeometry(bounds);
        return;
    }
    const QSize size = stage_->sizeHint().boundedTo(bounds.size());
    stage_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

std::optional<QRect> SonatraStatusOverlayContentView::drawnRect() const {
    if (content_.composition() == Composition::island) return backdrop_->geometry();
    if (!stage_) return std::nullopt;
    const bool standard = !content_.isDynamicIslandStyle();
    const int inset = content_.composition() == Composition::plain ? drawnInset(content_.contentForStage(), standard) : 0;
    QRect drawn = stage_->geometry().adjusted(inset, inset, -inset, -inset);
    if (content_.contentForStage() == StageContent::captureIndicator && content_.isSiriStyle() && indicator_) drawn = stage_->geometry();
    return drawn;
}

}  // namespace mireluneoverlays
