/*
 * Builds and updates the widgets of the voice capture overlay for its styles: a capsule at the top
 * or bottom, ears around a notch, and a Siri orb or pill. The view model supplies the values, and
 * the widget tree belongs to builtStyle_ until refresh() finds another style and rebuilds it. From
 * there updateRows() fills the parts and placeParts() sets their geometry. Parts that a style
 * lacks stay null, which the shared steps rely on. After a model change refresh() has to be called
 * for the rows to follow.
 */
#include <mireluneoverlays/VoiceCaptureOverlayView.h>

#include "console/AutomationTextView.h"

#include <mireluneoverlays/AnimatedTranscriptionText.h>
#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>
#include <mireluneoverlays/SiriLiquidFlowOrbView.h>
#include <mireluneoverlays/SiriOrbMetadataOverlay.h>
#include <mireluneoverlays/StandardOverlayAnimatedSurface.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayConfiguration.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlaySpinningLoader.h>

#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace mireluneoverlays {

namespace {

namespace Paint = platform::ui::Paint;
using platform::ui::FontSpec;

constexpr double surfaceCornerRadius = 20;
// Distance between the capsule and the widget edge it is anchored to; the shadow is painted into
// this space.
constexpr double surfaceMargin = 12;

// Rounds up so that fractional content is not clipped: 20.2 by 10 becomes 21 by 10.
QSize ceilSize(platform::Size size) { return {int(std::ceil(size.width)), int(std::ceil(size.height))}; }

// The capsule's backing: the liquid gradient, or frosted material darkened.
class CapsuleBacking final : public QWidget {
public:
    explicit CapsuleBacking(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // With the gradient on, the glass child made in updateBacking() supplies the look, so the
        // frosted material is skipped.
        if (liquid) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), surfaceCornerRadius, surfaceCornerRadius);
        Paint::fillUltraThinMaterial(painter, path);
        painter.fillPath(path, Paint::black(0.36));
    }

public:
    bool liquid = false;
};

}  // namespace

// The slot left of the capsule's texts and in the island's left ear: the microphone, the peak
// bars on the frame clock, or the spinner.
class VoiceCaptureOverlayView::WaveformSlotView final : public QWidget {
public:
    WaveformSlotView(const VoiceCaptureOverlayViewModel& viewModel, QWidget* parent) : QWidget(parent), viewModel_(viewModel) {}

    void refresh() {
        const auto slot = viewModel_.waveformSlot();
        const bool island = viewModel_.isDynamicIsland();
        // The size is fixed first because the spinner below is centred with width() and height().
        setFixedSize(ceilSize(viewModel_.waveformSlotSize()));
        // A spinner takes its style at construction, so a change between island and capsule needs
        // a new one. Otherwise it is kept and merely hidden while another slot kind is shown.
        if (slot == Slot::spinner && (!spinner_ || spinnerIsland_ != island)) {
            delete spinner_;
            spinner_ = new VoiceCaptureOverlaySpinningLoader(island, this);
            spinnerIsland_ = island;
        }
        if (spinner_) {
            spinner_->setVisible(slot == Slot::spinner);
            const double side = island ? 18 : 22;
            spinner_->setGeometry(QRectF((width() - side) / 2, (height() - side) / 2, side, side).toRect());
        }
        // The frame clock is subscribed to only while the bars are shown, and an existing
        // subscription is kept. Dropping it ends the per-frame repaints that the microphone and
        // spinner do not need.
        if (slot == Slot::peakBars && !frames_) frames_ = platform::ui::FrameClock::shared().subscribe([this](platform::Duration) { update(); });
        if (slot != Slot::peakBars) frames_.reset();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool island = viewModel_.isDynamicIsland();
        if (viewModel_.waveformSlot() == Slot::microphone) {
            const double side = island ? 10.5 : 12;
            platform::ui::Icons::draw(painter, "mic.fill", QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                                      island ? Paint::white() : Paint::white(0.6), platform::ui::semiboldWeight);
        } else if (viewModel_.waveformSlot() == Slot::peakBars) {
            // Bar heights depend on the current time, so each repaint asks for the bars of that
            // instant.
            const double t = platform::Scheduler::shared().now().secondsSinceReferenceDate;
            const auto bars = viewModel_.peakBars(t);
            const double spacing = island ? 1.5 : 2;
            // Centres the row, counting one gap fewer than bars: five bars 2 wide and 2 apart take
            // 10 + 8 = 18, so in a slot 30 wide the first starts at 6. The list must not be empty,
            // and the first bar's width stands for the others.
            double x = (width() - (double(bars.size()) * bars.front().width + double(bars.size() - 1) * spacing)) / 2;
            const double radius = island ? 1.0 : 1.25;
            for (const auto& bar : bars) {
                QPainterPath path;
                path.addRoundedRect(QRectF(x, (height() - bar.height) / 2, bar.width, bar.height), radius, radius);
                painter.fillPath(path, Paint::white(bar.opacity));
                x += bar.width + spacing;
            }
        }
    }

private:
    using Slot = VoiceCaptureOverlayViewModel::WaveformSlot;
    // Held by reference, so refreshes and paints read the owner's current values.
    const VoiceCaptureOverlayViewModel& viewModel_;
    VoiceCaptureOverlaySpinningLoader* spinner_ = nullptr;
    bool spinnerIsland_ = false;
    platform::ui::FrameClock::Subscription frames_;
};

// buildLook() ends in updateRows(), so the rows are already filled before the first show.
VoiceCaptureOverlayView::VoiceCaptureOverlayView(const VoiceCaptureOverlayModel& model, VoiceCaptureOverlayPresentation presentation,
                                                 platform::ui::Screen targetScreen, QWidget* parent)
    : QWidget(parent), viewModel_(model, std::move(presentation), std::move(targetScreen)), builtStyle_(viewModel_.style()) {
    setAttribute(Qt::WA_TranslucentBackground);
    buildLook();
}

VoiceCaptureOverlayView::~VoiceCaptureOverlayView() = default;

void VoiceCaptureOverlayView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends this event at each show; the flag limits viewModel_.appear() to the first one.
    if (appeared_) return;
    appeared_ = true;
    viewModel_.appear();
    updateRows();
}

void VoiceCaptureOverlayView::setPresentation(VoiceCaptureOverlayPresentation presentation) {
    viewModel_.setPresentation(std::move(presentation));
    updateRows();
}

// The view model takes in the change first, because its style is compared next. Widgets are
// recreated only when the style differs, so an ordinary change keeps them and their running
// animations.
void VoiceCaptureOverlayView::refresh() {
    viewModel_.modelChanged();
    if (viewModel_.style() != builtStyle_) buildLook();
    updateRows();
}

QSize VoiceCaptureOverlayView::sizeHint() const { return ceilSize(viewModel_.contentSize()); }

void VoiceCaptureOverlayView::buildLook() {
    // Deleting the direct children takes their descendants along and leaves the part pointers
    // dangling. They are all nulled before the new look is built, since later steps read null as
    // "this style has no such part".
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    waveform_ = nullptr;
    promptName_ = microphoneName_ = status_ = nullptr;
    transcript_ = nullptr;
    surface_ = nullptr;
    backing_ = column_ = nullptr;
    glass_ = nullptr;
    orb_ = nullptr;
    pill_ = nullptr;
    pillText_.clear();
    builtStyle_ = viewModel_.style();
    switch (builtStyle_) {
    // The orb or pill is created by updateSiri(), because the choice depends on current state and
    // not on the style alone.
    case VoiceOverlayVisualStyle::siri: break;
    case VoiceOverlayVisualStyle::dynamicIsland: buildIslandLook(); break;
    case VoiceOverlayVisualStyle::top:
    case VoiceOverlayVisualStyle::bottom: buildStandardLook(); break;
    }
    updateRows();
}

// The stretches on both sides keep the indicators centred as they are shown or hidden. Backing and
// column are handed to the animated surface at the end, so placeParts() sets the geometry of that
// surface and not of the two widgets.
void VoiceCaptureOverlayView::buildStandardLook() {
    auto* backing = new CapsuleBacking(this);
    column_ = new QWidget(this);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(8);
    promptName_ = new AutomationTextView(FontSpec::system(11.5, platform::ui::semiboldWeight), AutomationConsoleTone::white(0.68), 1, column_);
    column->addWidget(promptName_);
    transcript_ = new AnimatedTranscriptionText({}, column_);
    column->addWidget(transcript_, 0, Qt::AlignHCenter);
    auto* row = new QWidget(column_);
    auto* indicator = new QHBoxLayout(row);
    indicator->setContentsMargins(0, 0, 0, 0);
    indicator->setSpacing(6);
    indicator->addStretch();
    waveform_ = new WaveformSlotView(viewModel_, row);
    indicator->addWidget(waveform_);
    microphoneName_ = new AutomationTextView(FontSpec::system(10.5, platform::ui::mediumWeight), AutomationConsoleTone::white(0.78), 1, row);
    indicator->addWidget(microphoneName_);
    status_ = new AutomationTextView(FontSpec::system(10.5, platform::ui::mediumWeight), AutomationConsoleTone::white(0.6), 1, row);
    indicator->addWidget(status_);
    indicator->addStretch();
    column->addWidget(row);
    backing_ = backing;
    surface_ = new StandardOverlayAnimatedSurface(backing_, column_, this);
    surface_->setCornerRadius(surfaceCornerRadius);
}

void VoiceCaptureOverlayView::buildIslandLook() {
    column_ = new QWidget(this);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // This row has no layout of its own: placeParts() moves the waveform into the left ear, and
    // paintIslandEars() paints the right ear's dot. The fixed notch height makes the text rows
    // start below the notch.
    auto* ears = new QWidget(column_);
    ears->setFixedHeight(int(viewModel_.currentNotchHeight()));
    waveform_ = new WaveformSlotView(viewModel_, ears);
    column->addWidget(ears);
    promptName_ = new AutomationTextView(FontSpec::system(11.5, platform::ui::semiboldWeight), AutomationConsoleTone::white(0.74), 1, column_);
    promptName_->setContentsMargins(16, 0, 16, 0);
    column->addWidget(promptName_);
    transcript_ = new AnimatedTranscriptionText({}, column_);
    column->addWidget(transcript_, 0, Qt::AlignHCenter);
    microphoneName_ = new AutomationTextView(FontSpec::system(10.5, platform::ui::mediumWeight), AutomationConsoleTone::white(0.68), 1, column_);
    column->addWidget(microphoneName_);
    // Spare height collects under the rows, which keeps the ears at the top edge.
    column->addStretch();
}

// Copies current values into the parts and then places them. The look must be built first, because
// outside the Siri style the shared rows are used without a null check. A missing prompt,
// microphone name or status hides its row and empties its text.
void VoiceCaptureOverlayView::updateRows() {
    if (builtStyle_ == VoiceOverlayVisualStyle::siri) {
        updateSiri();
        placeParts();
        return;
    }
    const auto& presentation = viewModel_.presentation();
    const auto& model = viewModel_;
    promptName_->setVisible(presentation.promptName.has_value());
    promptName_->setText(presentation.promptName.value_or(""));
    const auto live = model.liveTranscriptionText();
    transcript_->setVisible(live.has_value());
    // Without live text the hidden transcript simply keeps its last inputs.
    if (live) {
        const bool island = model.isDynamicIsland();
        transcript_->setInputs({*live, model.resolvedFontSize(), OverlayTranscriptionTextStyle::resolve(model.model().overlayStyle(), model.model().colorScheme()),
                                island ? model.islandTranscriptMaxWidth() : model.standardTranscriptMaxWidth(), TextAlignment::center,
                                island ? std::optional<double>(0) : std::nullopt});
    }
    const auto& microphone = VoiceCaptureOverlayConfiguration::microphoneName;
    microphoneName_->setVisible(microphone.has_value());
    microphoneName_->setText(microphone.value_or(""));
    // The island look has neither a status text nor a backing, so both pointers are tested.
    if (status_) {
        const auto status = model.standardStatusText();
        status_->setVisible(status.has_value());
        status_->setText(status.value_or(""));
    }
    if (backing_) updateBacking();
    // Has to come before placeParts(), which centres the slot in the ear by the size fixed here.
    waveform_->refresh();
    placeParts();
    // Makes a parent layout ask sizeHint() again, since changed rows can change the content size.
    // The update() after it repaints the chrome or dot that this widget draws itself.
    updateGeometry();
    update();
}

void VoiceCaptureOverlayView::updateBacking() {
    // The cast holds because backing_ is only ever set in buildStandardLook(), to a
    // CapsuleBacking.
    auto* backing = static_cast<CapsuleBacking*>(backing_);
    backing->liquid = viewModel_.model().overlayLiquidGradientEnabled();
    if (backing->liquid) {
        // Received transcription text switches the gradient from idle with 100 particles to
        // thinking with 36.
        const bool thinking = viewModel_.hasReceivedTranscriptionText();
        Lumaglaze look;
        look.fadeStartPosition = 0.6;
        look.state = thinking ? LiquidGradientState::thinking : LiquidGradientState::idle;
        look.thinkingAnimationSpeed = 10;
        look.particleCount = thinking ? 36 : 100;
        look.variant = 19;
        look.cornerRadius = surfaceCornerRadius;
        // The glass is created on first need and hidden rather than deleted when the gradient is
        // turned off, so turning it on again reuses it with the current settings.
        if (!glass_) glass_ = liquidGradient(*backing, look);
        look.applyAll(*glass_);
        glass_->show();
    } else if (glass_) {
        glass_->hide();
    }
    backing->update();
}

void VoiceCaptureOverlayView::updateSiri() {
    // Pill and orb exclude each other: making sure of one deletes the other. The pill gets its
    // text at construction, so a new text means a new pill, while an unchanged text leaves it
    // alone.
    if (viewModel_.showsSiriPill()) {
        delete orb_;
        orb_ = nullptr;
        if (!pill_ || pillText_ != viewModel_.siriPillText()) {
            delete pill_;
            pillText_ = viewModel_.siriPillText();
            pill_ = new SiriOrbStatusOverlay(pillText_, this);
            pill_->show();
        }
        return;
    }
    delete pill_;
    pill_ = nullptr;
    if (!orb_) {
        orb_ = new SiriLiquidFlowOrbView(this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        orb_->show();
    }
    orb_->update(viewModel_.siriOrbMode(), viewModel_.siriAudioBands(), viewModel_.presentation().isOrbVisible);
}

// In a widget 100 high, a capsule 40 high starts at y = 100 - 12 - 40 = 48 in the bottom style and
// at y = 12 in the top style. It is centred horizontally in both.
QRectF VoiceCaptureOverlayView::surfaceRect() const {
    const platform::Size size = viewModel_.standardSurfaceSize();
    const bool bottom = viewModel_.style() == VoiceOverlayVisualStyle::bottom;
    const double y = bottom ? height() - surfaceMargin - size.height : surfaceMargin;
    return {(width() - size.width) / 2, y, size.width, size.height};
}

void VoiceCaptureOverlayView::placeParts() {
    const QRect bounds = rect();
    if (orb_) {
        const double side = VoiceCaptureOverlayLayout::siriOrbViewSide;
        orb_->setGeometry(QRectF((width() - side) / 2, (height() - side) / 2, side, side).toRect());
    }
    if (pill_) pill_->setGeometry(bounds);
    if (surface_) {
        const platform::Size size = viewModel_.standardSurfaceSize();
        surface_->setGrowsFromBottom(viewModel_.style() == VoiceOverlayVisualStyle::bottom);
        // The geometry takes its final value at once, and the surface then animates its size
        // towards the same target; with reduced motion the spring is dropped.
        surface_->setGeometry(surfaceRect().toRect());
        surface_->setTargetSize(size);
        surface_->animateSize(size, platform::ui::reduceMotion() ? platform::ui::Animation::none() : platform::ui::Animation::spring(0.22, 1.0));
    } else if (column_) {
        column_->setGeometry(bounds);
        if (waveform_) {
            // The left ear ends where the centred notch begins. If the view is 300 wide, the notch
            // 200 and an ear 40, the ear starts at 50 - 40 = 10 and a slot 20 wide lands at x =
            // 20. The ears row fills the top of the column, so view coordinates fit the slot's
            // parent too.
            const double notch = viewModel_.currentNotchWidth();
            const double earStart = (width() - notch) / 2 - VoiceCaptureOverlayLayout::earWidth;
            const QSize slot = waveform_->size();
            waveform_->move(int(earStart + (VoiceCaptureOverlayLayout::earWidth - slot.width()) / 2),
                            int((viewModel_.currentNotchHeight() - slot.height()) / 2));
        }
    }
}

// Placement is computed from width() and height(), so each resize has to repeat it.
void VoiceCaptureOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeParts();
}

void VoiceCaptureOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted by the parent widget, so shadow and outline lie beneath the surface, which is a
    // child.
    if (surface_) paintStandardChrome(painter);
    if (builtStyle_ == VoiceOverlayVisualStyle::dynamicIsland) paintIslandEars(painter);
}

void VoiceCaptureOverlayView::paintStandardChrome(QPainter& painter) const {
    QPainterPath path;
    // The same rectangle as in placeParts(), so the outline follows the surface's final geometry.
    // The shadow is drawn first to keep it from darkening the outline.
    path.addRoundedRect(surfaceRect(), surfaceCornerRadius, surfaceCornerRadius);
    Paint::drawShadow(painter, path, {Paint::black(0.18), 8, QPointF(0, 3)});
    painter.setPen(QPen(Paint::white(0.16), 1));
    painter.drawPath(path);
}

void VoiceCaptureOverlayView::paintIslandEars(QPainter& painter) const {
    const auto dot = viewModel_.rightEar();
    if (dot == VoiceCaptureOverlayViewModel::StatusDot::none) return;
    const QColor color = dot == VoiceCaptureOverlayViewModel::StatusDot::orange ? Paint::orange() : Paint::green();
    // Mirrors the left ear: with a view 300 wide, a notch of 200 and an ear of 40, the right ear
    // starts at 250 and the dot's centre is at x = 270, halfway down the notch height.
    const double earStart = (width() + viewModel_.currentNotchWidth()) / 2;
    const QPointF centre(earStart + VoiceCaptureOverlayLayout::earWidth / 2, viewModel_.currentNotchHeight() / 2);
    QPainterPath circle;
    circle.addEllipse(centre, 3, 3);
    // The glow is a shadow without offset in the dot's own colour, drawn before the dot so that
    // the dot keeps its full colour on top.
    QColor glow = color;
    glow.setAlphaF(0.8f);
    Paint::drawShadow(painter, circle, {glow, 3, QPointF()});
    painter.fillPath(circle, color);
}

}  // namespace mireluneoverlays
