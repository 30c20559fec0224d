/*
 * Drives the life of an error card: whether it is present, whether it shows the summary or the
 * full JSON, and when it dismisses itself. Changes of the overlay model's presentation make the
 * card appear, refresh or disappear, and a countdown that re-arms itself tick by tick ends in a
 * dismiss request to that same model. Hovering or showing the JSON holds the remaining time while
 * the ticks go on. Texts and sizes are computed on demand from the current presentation, model and
 * screen.
 */
#include <mireluneoverlays/SonatraErrorOverlayCardModel.h>

#include <mireluneoverlays/SonatraErrorOverlayInteractionModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/TextMeasurer.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

using platform::ui::FontSpec;

const platform::ui::TextMeasurer& errorMeasurer() { return platform::ui::TextMeasurer::shared(); }

}  // namespace

// Digs out error.message, so {"error": {"message": "Quota exceeded"}} yields Quota exceeded. A
// missing key, a value of another type or a parse that throws base::Error yields nullopt, which
// the card takes to mean that there are no details to switch to.
std::optional<std::string> nestedErrorMessage(const std::optional<std::string>& rawJSON) {
    if (!rawJSON) return std::nullopt;
    try {
        const base::Json document = base::parseJsonDocument(*rawJSON);
        if (!document.is_object()) return std::nullopt;
        const auto error = document.find("error");
        if (error == document.end() || !error->is_object()) return std::nullopt;
        const auto message = error->find("message");
        if (message == error->end() || !message->is_string()) return std::nullopt;
        return message->get<std::string>();
    } catch (const base::Error&) {
        return std::nullopt;
    }
}

// The card is half the visible width less 88, at least 220 and at most 520 plus 12 for each point
// of font size above 13. A 1440 wide screen at font 13 gives 632, capped to 520; a 1000 wide one
// gives 412. At font 13 the button size is 28.
SonatraErrorOverlayMetrics SonatraErrorOverlayMetrics::of(double panelFontSize, const platform::ui::Screen& screen) {
    const double scale = std::max(panelFontSize - 13, 0.0);
    const double header = std::max(panelFontSize, 13.0);
    const double buttonSize = header + 15;
    return {std::min(std::max(std::floor(screen.visibleFrame.size.width * 0.5) - 88, 220.0), 520 + 12 * scale),
            header,
            std::max(panelFontSize - 2, 11.0),
            buttonSize,
            header + 1,
            std::max(buttonSize * 0.08, 2.0)};
}

SonatraErrorOverlayCardModel::SonatraErrorOverlayCardModel(VoiceCaptureOverlayModel* model, platform::ui::Screen targetScreen,
                                                           SonatraErrorOverlayInteractionModel& interactionModel,
                                                           std::function<void()> onLayoutChanged)
    : model_(model), targetScreen_(std::move(targetScreen)), onLayoutChanged_(std::move(onLayoutChanged)) {
    connect(&interactionModel, &SonatraErrorOverlayInteractionModel::detailsRequestIDChanged, this, [this] { detailsRequested(); });
    if (model) {
        connect(model, &VoiceCaptureOverlayModel::sonatraErrorPresentationChanged, this, [this] { presentationChanged(); });
        // These are passed straight on as changed(). The presentation has a handler of its own
        // because it can also start or stop the countdown.
        for (auto signal : {&VoiceCaptureOverlayModel::panelFontSizeChanged, &VoiceCaptureOverlayModel::connectedRemoteNameChanged,
                            &VoiceCaptureOverlayModel::overlayLiquidGradientEnabledChanged, &VoiceCaptureOverlayModel::sonatraErrorStringsChanged})
            connect(model, signal, this, &SonatraErrorOverlayCardModel::changed);
    }
    // Picks up an error that is already present. Signals sent from here reach no outside listener,
    // as none can be connected yet.
    presentationChanged();
}

// A pending tick captures this, so it must be cancelled before the object goes away.
SonatraErrorOverlayCardModel::~SonatraErrorOverlayCardModel() { cancelCountdown(); }

void SonatraErrorOverlayCardModel::presentationChanged() {
    const auto next = model_ ? model_->sonatraErrorPresentation() : std::nullopt;
    // Replaced before any branch runs, so the details check and the listeners already see the new
    // presentation, while the old one is kept for comparison.
    const auto previous = std::exchange(presentation_, next);
    if (!next) {
        if (previous) disappear();
        return;
    }
    if (!previous) {
        appear();
        return;
    }
    // Only a different message restarts the countdown; a refresh with the same message keeps the
    // time already used up.
    if (next->structured.fullMessage != previous->structured.fullMessage) {
        // Details of an error that has none could never be left again.
        if (showFullJSON_ && !nestedErrorMessage()) setShowFullJSON(false);
        resetCountdown();
    }
    Q_EMIT changed();
}

// Every new card starts from its initial state.
void SonatraErrorOverlayCardModel::appear() {
    showFullJSON_ = false;
    isOverlayHovered_ = false;
    animateIn_ = true;
    // Reset before the signals go out, so listeners read the full duration.
    resetCountdown();
    Q_EMIT presenceChanged();
    Q_EMIT changed();
}

void SonatraErrorOverlayCardModel::disappear() {
    cancelCountdown();
    animateIn_ = false;
    Q_EMIT presenceChanged();
    Q_EMIT changed();
}

void SonatraErrorOverlayCardModel::setShowFullJSON(bool show) {
    if (show == showFullJSON_) return;
    showFullJSON_ = show;
    // Only opening the details asks the model to keep the overlay; going back to the summary does
    // not. The accessor returns a callable, hence the second pair of parentheses.
    if (show && model_) model_->keepSonatraErrorOverlayVisible()();
    // Runs after the flag has changed, so a callback that asks for naturalSize gets the size for
    // the new mode.
    if (onLayoutChanged_) onLayoutChanged_();
    Q_EMIT changed();
}

void SonatraErrorOverlayCardModel::toggleDetails() {
    if (presentation_ && isHeaderClickable()) setShowFullJSON(!showFullJSON_);
}

void SonatraErrorOverlayCardModel::detailsRequested() { toggleDetails(); }

void SonatraErrorOverlayCardModel::setHovered(bool hovered) {
    if (hovered == isOverlayHovered_) return;
    isOverlayHovered_ = hovered;
    Q_EMIT changed();
}

void SonatraErrorOverlayCardModel::dismiss() {
    if (model_) model_->dismissSonatraErrorOverlay()();
}

void SonatraErrorOverlayCardModel::cancelCountdown() {
    if (countdownTask_) countdownTask_->cancel();
    countdownTask_.reset();
}

void SonatraErrorOverlayCardModel::resetCountdown() {
    cancelCountdown();
    remainingAutoDismissDuration_ = autoDismissDuration;
    // Without clearing this, a card that had already fired once would never dismiss itself again.
    didFireAutoDismiss_ = false;
    countdownStep();
}

// 120 steps of 0.05 leave a tiny remainder of 6.0 in doubles, so an untouched card goes on the
// 121st tick, about six seconds after it appeared.
void SonatraErrorOverlayCardModel::countdownStep() {
    if (remainingAutoDismissDuration_ <= 0) {
        triggerAutoDismiss();
        return;
    }
    countdownTask_ = platform::Scheduler::shared().after(tick, [this] {
        // Time stands still while hovered or showing the JSON, but the next tick is still
        // scheduled, so the countdown resumes where it was: with 4 seconds left, a hover of 10
        // seconds still leaves 4.
        if (!isOverlayHovered_ && !showFullJSON_) {
            remainingAutoDismissDuration_ = std::max(remainingAutoDismissDuration_ - tick.count(), 0.0);
            Q_EMIT changed();
        }
        countdownStep();
    });
}

void SonatraErrorOverlayCardModel::triggerAutoDismiss() {
    if (didFireAutoDismiss_) return;
    // Set before dismiss(), so one countdown asks for dismissal at most once, even if the
    // dismissal leads back here.
    didFireAutoDismiss_ = true;
    cancelCountdown();
    dismiss();
}

double SonatraErrorOverlayCardModel::panelFontSize() const { return model_ ? model_->panelFontSize() : 13; }

std::optional<std::string> SonatraErrorOverlayCardModel::nestedErrorMessage() const {
    // Qualified to reach the free function, since the bare name would find this member.
    return presentation_ ? mireluneoverlays::nestedErrorMessage(presentation_->structured.rawJSON) : std::nullopt;
}

std::string SonatraErrorOverlayCardModel::headerTitle() const {
    if (!presentation_) return {};
    const auto nested = nestedErrorMessage();
    // A nested message can only come from a present rawJSON, so the dereference holds. Without
    // one, the presentation's own message is shown even in JSON mode.
    if (nested && showFullJSON_) return *presentation_->structured.rawJSON;
    return nested ? *nested : presentation_->message();
}

std::optional<std::string> SonatraErrorOverlayCardModel::reminderText() const {
    const auto name = model_ ? model_->connectedRemoteName() : std::nullopt;
    if (!name) return std::nullopt;
    return platform::ui::localized("Press Back on %@ to close this pop-up.", {*name});
}

std::string SonatraErrorOverlayCardModel::closeButtonTitle() const { return model_ ? model_->sonatraErrorStrings().closeButtonTitle : ""; }

bool SonatraErrorOverlayCardModel::overlayLiquidGradientEnabled() const { return model_ && model_->overlayLiquidGradientEnabled(); }

SonatraErrorOverlayMetrics SonatraErrorOverlayCardModel::metrics() const { return SonatraErrorOverlayMetrics::of(panelFontSize(), targetScreen_); }

platform::Size SonatraErrorOverlayCardModel::naturalSize() const {
    const auto m = metrics();
    // The same sign height as in SonatraErrorHeader::layOut; changing only one of them would leave
    // the card too tall or too short for its header.
    const double sign = std::max(m.headerFontSize + 20, 32.0);
    const double text = showFullJSON_ && nestedErrorMessage()
                            ? detailsBoxHeight + 2 * detailsPadding
                            : std::ceil(errorMeasurer().wrappedHeight(headerTitle(), FontSpec::system(m.headerFontSize, platform::ui::boldWeight), m.cardWidth));
    double height = sign + headerSpacing + text;
    if (const auto reminder = reminderText()) {
        const FontSpec font = FontSpec::system(m.reminderFontSize, platform::ui::mediumWeight);
        // The reminder counts for two lines at most: at a line height of 14, three wrapped lines
        // measuring 42 add only 28.
        height += stackSpacing + std::min(std::ceil(errorMeasurer().wrappedHeight(*reminder, font, m.cardWidth)), 2 * errorMeasurer().lineHeight(font));
    }
    // The 10 equals the two vertical paddings of 5 that the close button adds in its sizeHint.
    height += stackSpacing + m.buttonSize + 10;
    // Padding and shadow margin apply on both sides, hence the factor of 2 in width and height
    // alike.
    const double chrome = 2 * (cardPadding + shadowMargin);
    return {m.cardWidth + chrome, height + chrome};
}

}  // namespace mireluneoverlays
