/*
 * Builds a fixed-width column of three parts: a permission prompt, a drawing of the remote and a
 * level bar that appears while audio is captured. Model changes arrive through one signal, which
 * picks the refresh of the remote or of the level bar, and each refresh reads the model's current
 * state again. Accessibility trust has no such signal here, so it is read at creation, after a
 * click on the grant button and whenever the application becomes active. The refreshes dereference
 * the child widgets, so the constructor creates those before it connects signals or refreshes.
 */
#include <mirelunefeaturecore/MireluneCoreRootView.h>

#include <mirelunefeaturecore/AccessibilityPermissionPrompt.h>
#include <mirelunefeaturecore/CoreSiriWaveView.h>
#include <mirelunefeaturecore/GlassEffectModifier.h>
#include <mirelunefeaturecore/MireluneCoreDashboardModel.h>

#include <padquill/SiriRemoteWidget.h>
#include <prefalda/PermissionGuidancePanel.h>

#include <platform/Accessibility.h>
#include <platform/SyntheticInput.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirelunefeaturecore {

namespace {

constexpr int coreColumnSpacing = 14;
constexpr int coreVerticalPadding = 16;
constexpr double guidanceAnchorSide = 32;
const platform::ui::Animation captureSpring = platform::ui::Animation::spring(0.3, 0.8, 0);

// The guidance panel is passed as a factory, so it is built at the first grant click and not
// together with the view.
MireluneCoreRootView::Seams desktopSeams() {
    return {platform::makeDesktopAccessibility(), platform::makeSyntheticInput(), [] {
                return std::make_unique<prefalda::PermissionGuidancePanel>(
                    prefalda::PermissionGuidancePanel::Configuration{{QCoreApplication::applicationFilePath().toStdString()}});
            }};
}

}  // namespace

MireluneCoreRootView::MireluneCoreRootView(QWidget* parent)
    : MireluneCoreRootView(MireluneCoreDashboardModel::shared(), desktopSeams(), parent) {}

MireluneCoreRootView::MireluneCoreRootView(MireluneCoreDashboardModel& model, Seams seams, QWidget* parent)
    : QWidget(parent), model_(model), seams_(std::move(seams)), wavePresence_(0, [this](const double& presence) {
          // The callback is built in the initializer list, before the constructor body creates the
          // bar, hence the test.
          if (wave_) wave_->setPresence(presence);
      }) {
    setFixedWidth(columnWidth);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(coreColumnSpacing);
    column->setContentsMargins(0, coreVerticalPadding, 0, coreVerticalPadding);

    prompt_ = new AccessibilityPermissionPrompt("MireluneFeatureCore");
    column->addWidget(prompt_);
    connect(prompt_->grantButton(), &QPushButton::clicked, this, &MireluneCoreRootView::grantAccess);

    remote_ = new padquill::SiriRemoteWidget;
    remote_->setFixedSize(remoteSize);
    column->addWidget(remote_, 0, Qt::AlignHCenter);

    waveRow_ = new QWidget;
    waveRow_->setFixedHeight(waveRowHeight);
    auto* waveLayout = new QVBoxLayout(waveRow_);
    waveLayout->setContentsMargins(0, 0, 0, 0);
    wave_ = new CoreSiriWaveView;
    wave_->setFixedSize(waveSize);
    wave_->setPresence(0);
    waveLayout->addWidget(wave_, 0, Qt::AlignCenter);
    column->addWidget(waveRow_);
    // A hidden row takes no height in the column; refreshWave shows it when a capture begins.
    waveRow_->hide();

    connect(&model_, &MireluneCoreDashboardModel::changed, this, [this](CoreDashboardProperty property) {
        using P = CoreDashboardProperty;
        if (property == P::hidDevices || property == P::activePressedButtons || property == P::activeTouches) refreshRemote();
        if (property == P::audioCaptureDebug) refreshWave();
    });
    // The cast yields null when the running instance is no QGuiApplication; trust is then read
    // again only by a grant click or a direct call.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) applicationDidBecomeActive();
        });
    }
    refreshTrust();
    refreshRemote();
    refreshWave();
}

MireluneCoreRootView::~MireluneCoreRootView() = default;

void MireluneCoreRootView::applicationDidBecomeActive() { refreshTrust(); }

void MireluneCoreRootView::grantAccess() {
    const platform::Point pointer = seams_.input ? seams_.input->pointerLocation().value_or(platform::Point{}) : platform::Point{};
    // The first click makes the presenter and later clicks reuse it. With an empty factory the
    // click only reads the trust again.
    if (!guidance_ && seams_.makeGuidance) guidance_ = seams_.makeGuidance();
    if (guidance_) {
        // Centres the anchor on the pointer: at (400, 300) half is 16, so the square starts at
        // (384, 284) and is 32 wide. An unknown pointer location counts as a default Point.
        const double half = guidanceAnchorSide / 2;
        guidance_->guide(prefalda::PrivacyPane::accessibility, {QCoreApplication::applicationFilePath().toStdString()},
                         QRectF(pointer.x - half, pointer.y - half, guidanceAnchorSide, guidanceAnchorSide));
    }
    refreshTrust();
}

void MireluneCoreRootView::paintEvent(QPaintEvent*) { paintPageBackground(*this); }

void MireluneCoreRootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times, but only its first showing asks the model to load.
    if (hasAppeared_) return;
    hasAppeared_ = true;
    model_.loadIfNeeded();
}

void MireluneCoreRootView::refreshTrust() {
    // Without an accessibility seam the process counts as untrusted, so the prompt shows.
    isAccessibilityAllowed_ = seams_.accessibility && seams_.accessibility->isProcessTrusted();
    prompt_->setVisible(!isAccessibilityAllowed_);
}

void MireluneCoreRootView::refreshRemote() {
    padquill::SiriRemoteView view;
    // Connection follows the device list alone; whether the model is listening plays no part.
    view.isConnected = !model_.hidDevices().empty();
    view.activeButtons = {model_.activePressedButtons().begin(), model_.activePressedButtons().end()};
    view.activeTouches = model_.activeTouches();
    view.showStatusTag = false;
    view.showsSettingsButton = true;
    remote_->setView(view);
}

void MireluneCoreRootView::refreshWave() {
    const auto& capture = model_.audioCaptureDebug();
    wave_->setLevel(capture.lastPeakLevel, capture.isCapturing);
    // Tests the animation's target, not its current value: repeated capture changes start the rise
    // once, and a capture that begins during the fade, when the target is 0, turns it back up.
    if (capture.isCapturing && wavePresence_.target() < 1) {
        waveRow_->show();
        wavePresence_.animate(1, captureSpring);
    } else if (!capture.isCapturing && waveRow_->isVisibleTo(this) && wavePresence_.target() > 0) {
        // The row stays until the fade completes. Capture is checked again at that point, because
        // a new one may have begun meanwhile and needs the row.
        wavePresence_.animate(0, captureSpring, [this] {
            if (!model_.audioCaptureDebug().isCapturing) waveRow_->hide();
        });
    }
}

}  // namespace mirelunefeaturecore
