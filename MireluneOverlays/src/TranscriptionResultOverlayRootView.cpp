/*
 * Keeps one result card in step with the overlay model. Changes to presentation, style, font size
 * or gradient replace the card, while a new selection or new strings only update the existing one.
 * The card gets a snapshot of the model's values and reaches back to the model through callbacks.
 * Without a presentation there is no card, and card_ is null.
 */
#include <mireluneoverlays/TranscriptionResultOverlayRootView.h>

#include <mireluneoverlays/TranscriptionResultOverlayView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

namespace mireluneoverlays {

TranscriptionResultOverlayRootView::TranscriptionResultOverlayRootView(VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen,
                                                                       QWidget* parent)
    : QWidget(parent), model_(&model), targetScreen_(std::move(targetScreen)) {
    setAttribute(Qt::WA_TranslucentBackground);
    const auto rebuilding = [this] { rebuild(); };
    const auto rerendering = [this] { rerender(); };
    // Passing `this` as the context ends the connections when the view is destroyed, so the
    // lambdas cannot run on a dead view.
    connect(&model, &VoiceCaptureOverlayModel::transcriptionResultPresentationChanged, this, rebuilding);
    connect(&model, &VoiceCaptureOverlayModel::overlayStyleChanged, this, rebuilding);
    connect(&model, &VoiceCaptureOverlayModel::panelFontSizeChanged, this, rebuilding);
    connect(&model, &VoiceCaptureOverlayModel::overlayLiquidGradientEnabledChanged, this, rebuilding);
    connect(&model, &VoiceCaptureOverlayModel::selectedOptionIndexChanged, this, rerendering);
    connect(&model, &VoiceCaptureOverlayModel::transcriptionResultStringsChanged, this, rerendering);
    rebuild();
}

// Empty when the model or its presentation is missing; both callers take that as nothing to show.
// The values are matched to the struct's fields by position.
std::optional<TranscriptionResultOverlayContent> TranscriptionResultOverlayRootView::content() const {
    if (!model_ || !model_->transcriptionResultPresentation()) return std::nullopt;
    return TranscriptionResultOverlayContent{*model_->transcriptionResultPresentation(),
                                             targetScreen_,
                                             model_->resolvedVoiceOverlayStyle(),
                                             model_->transcriptionResultStrings(),
                                             model_->selectedOptionIndex(),
                                             model_->panelFontSize(),
                                             model_->overlayLiquidGradientEnabled()};
}

void TranscriptionResultOverlayRootView::rebuild() {
    delete card_;
    // Must be null before the early return below, because rerender() and resizeEvent() test card_
    // and would otherwise use the deleted card.
    card_ = nullptr;
    auto next = content();
    if (!next) return;
    // Copied before `next` is moved into the card. The confirm action captures this copy, so it
    // reports the presentation that the card was built for, even if the model has moved on.
    const TranscriptionResultPresentation presentation = next->presentation;
    TranscriptionResultOverlayActions actions{
        [this](const std::string& text) {
            // The model is tested when the action runs, not when it is created, as the card can
            // outlast it.
            if (model_) model_->copyTranscriptionResult()(text);
        },
        [this, presentation](const std::string& text) {
            if (model_) model_->confirmTranscriptionResult()(text, presentation);
        },
        [this] {
            if (model_) model_->dismissTranscriptionResultOverlay()();
        },
        {[this] { return model_ ? model_->selectedOptionIndex() : 0; },
         [this](const std::int64_t& index) {
             // Setting the index that is already selected is skipped, so it causes no needless
             // update.
             if (model_ && model_->selectedOptionIndex() != index) model_->set_selectedOptionIndex(index);
         }},
    };
    card_ = new TranscriptionResultOverlayView(std::move(*next), std::move(actions), this);
    card_->setGeometry(rect());
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    card_->show();
}

void TranscriptionResultOverlayRootView::rerender() {
    // Updates the card in place, so the widget itself survives a change of selection. Does nothing
    // when there is no card or no presentation.
    if (auto next = content(); next && card_) card_->setContent(std::move(*next));
}

void TranscriptionResultOverlayRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the card, so it has to be fitted to the view by hand.
    if (card_) card_->setGeometry(rect());
}

}  // namespace mireluneoverlays
