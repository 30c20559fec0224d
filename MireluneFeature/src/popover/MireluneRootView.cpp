#include <mirelunefeature/popover/MireluneRootView.h>

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/popover/MacGlassButtonStyle.h>
#include <mirelunefeaturecore/AccessibilityPermissionPrompt.h>

#include <padquill/SiriRemoteWidget.h>

#include <base/Localizer.h>
#include <platform/Scheduler.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirelunefeature {

namespace {

// A row that centres its one widget with `padding` on either side.
QWidget* paddedRow(QWidget* content, int padding) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(padding, 0, padding, 0);
    layout->addWidget(content);
    return row;
}

const platform::ui::Animation listeningTransition = platform::ui::Animation::easeInOut(0.3);
const platform::ui::Animation captureTransition = platform::ui::Animation::spring(0.3, 0.8, 0);

std::unique_ptr<MireluneRootViewModel> viewModelOver(MireluneDashboardModel& model) {
    return std::make_unique<MireluneRootViewModel>(model, *model.environment().accessibility, *model.environment().defaults);
}

}  // namespace

MireluneRootView::MireluneRootView(QWidget* parent) : MireluneRootView(MireluneDashboardModel::shared(), parent) {}

MireluneRootView::MireluneRootView(MireluneDashboardModel& model, QWidget* parent) : MireluneRootView(viewModelOver(model), parent) {}

MireluneRootView::MireluneRootView(std::unique_ptr<MireluneRootViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setFixedWidth(MireluneRootViewModel::width);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(MireluneRootViewModel::spacing);
    column->setContentsMargins(0, MireluneRootViewModel::verticalPadding, 0, MireluneRootViewModel::verticalPadding);

    auto* prompt = new mirelunefeaturecore::AccessibilityPermissionPrompt("MireluneFeature");
    prompt_ = prompt;
    grant_ = prompt->grantButton();
    column->addWidget(prompt_);
    connect(grant_, &QPushButton::clicked, this, [this] { viewModel_->grantAccess(); });

    banner_ = new MacGlassButtonStyle(true, {}, "arrow.down.circle.fill");
    bannerRow_ = paddedRow(banner_, 10);
    column->addWidget(bannerRow_);
    connect(banner_, &QAbstractButton::clicked, this, [this] { viewModel_->installAvailableUpdate(); });

    remote_ = new padquill::SiriRemoteWidget;
    remote_->setFixedSize(remoteSize);
    column->addWidget(remote_, 0, Qt::AlignHCenter);

    connect(viewModel_.get(), &MireluneRootViewModel::changed, this, &MireluneRootView::refresh);
    connect(&viewModel_->model(), &MireluneDashboardModel::changed, this, [this](DashboardProperty property) {
        switch (property) {
        case DashboardProperty::hidDevices:
        case DashboardProperty::activePressedButtons:
        case DashboardProperty::activeTouches:
        case DashboardProperty::isHIDListening:
        case DashboardProperty::isPacketLoggerCapturing: scheduleRemoteRefresh(); break;
        // Its counters change with every frame; only the flag matters here.
        case DashboardProperty::audioCaptureDebug:
            if (viewModel_->isCapturing() != shownCapturing_) scheduleRemoteRefresh();
            break;
        default: break;
        }
    });
    // The picture comes with the dashboard's state as it is: nothing to move from.
    shownListening_ = viewModel_->isListening();
    shownCapturing_ = viewModel_->isCapturing();
    refresh();
    refreshRemote();
}

MireluneRootView::~MireluneRootView() = default;

void MireluneRootView::paintEvent(QPaintEvent*) { mirelunefeaturecore::paintPageBackground(*this); }

void MireluneRootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hasAppeared_) return;
    hasAppeared_ = true;
    viewModel_->appear();
}

void MireluneRootView::refresh() {
    prompt_->setVisible(viewModel_->showsAccessibilityPrompt());
    const auto title = viewModel_->updateBannerTitle();
    bannerRow_->setVisible(title.has_value());
    if (title) banner_->setText(QString::fromStdString(*title));
    platform::ui::FormwellStyle::applyColorScheme(*this, viewModel_->preferredColorScheme());
}

void MireluneRootView::scheduleRemoteRefresh() {
    if (remoteRefreshPending_) return;
    remoteRefreshPending_ = true;
    platform::postToMainThread([self = QPointer(this)] {
        if (!self) return;
        self->remoteRefreshPending_ = false;
        self->refreshRemote();
    });
}

void MireluneRootView::refreshRemote() {
    const bool listening = viewModel_->isListening();
    const bool capturing = viewModel_->isCapturing();
    const auto transition = listening != shownListening_   ? listeningTransition
                            : capturing != shownCapturing_ ? captureTransition
                                                           : platform::ui::Animation::none();
    shownListening_ = listening;
    shownCapturing_ = capturing;
    const auto& model = viewModel_->model();
    padquill::SiriRemoteView view;
    view.isConnected = viewModel_->isRemoteConnected();
    view.activeButtons = {model.activePressedButtons().begin(), model.activePressedButtons().end()};
    view.activeTouches = model.activeTouches();
    view.showStatusTag = false;
    view.showsSettingsButton = true;
    remote_->setView(view, transition);
}

}  // namespace mirelunefeature
