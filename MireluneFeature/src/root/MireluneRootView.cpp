/*
 * Lays out the root column: a permission prompt, an update banner and a picture of the remote,
 * from top to bottom. Clicks go to the view model, and two methods bring state back: refresh
 * follows the view model's changed signal for prompt, banner and colour scheme, refreshRemote
 * follows the dashboard model's for the remote. The constructor runs both once, and the first show
 * event tells the view model that the view has appeared.
 */
#include <mirelunefeature/root/MireluneRootView.h>

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/root/MacGlassButtonStyle.h>

#include <padquill/SiriRemoteWidget.h>

#include <base/Localizer.h>
#include <platform/UserDefaults.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirelunefeature {

namespace {

QString rootText(const char* key) { return QString::fromStdString(base::Localizer::string("MireluneFeature", key)); }

// The label starts without a parent; adding it to a widget's layout gives it one, which then
// deletes it.
QLabel* label(const QString& text, double size, int weight) {
    auto* label = new QLabel(text);
    label->setFont(platform::ui::qFont(platform::ui::FontSpec::system(size, weight)));
    return label;
}

// The warning symbol, orange, as the prompt's first glyph.
QLabel* warningSymbol() {
    QPixmap pixmap(11, 11);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    platform::ui::Icons::draw(painter, "exclamationmark.triangle.fill", QRectF(0, 0, 11, 11), QColor(0xff, 0x95, 0x00),
                              platform::ui::boldWeight);
    // Painting has to end before the label takes the pixmap, so that it gets the finished picture.
    painter.end();
    auto* symbol = new QLabel;
    symbol->setPixmap(pixmap);
    return symbol;
}

// A row that centres its one widget with `padding` on either side.
QWidget* paddedRow(QWidget* content, int padding) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(padding, 0, padding, 0);
    layout->addWidget(content);
    return row;
}

std::unique_ptr<MireluneRootViewModel> sharedViewModel() {
    auto& model = MireluneDashboardModel::shared();
    auto* defaults = model.environment().defaults;
    // Without defaults in the environment the standard ones serve; accessibility has no such
    // fallback and must be set.
    return std::make_unique<MireluneRootViewModel>(model, *model.environment().accessibility,
                                                   defaults ? *defaults : platform::UserDefaults::standard());
}

}  // namespace

MireluneRootView::MireluneRootView(QWidget* parent) : MireluneRootView(sharedViewModel(), parent) {}

// viewModel must not be null: the constructor connects to it and reads it. The connections name
// this view as their context, so Qt drops them when the view is destroyed, even if the dashboard
// model lives on.
MireluneRootView::MireluneRootView(std::unique_ptr<MireluneRootViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setFixedWidth(MireluneRootViewModel::width);
    // Leaves the corners outside the rounded page that paintEvent fills see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(MireluneRootViewModel::spacing);
    column->setContentsMargins(0, MireluneRootViewModel::verticalPadding, 0, MireluneRootViewModel::verticalPadding);

    promptGlass_ = new GlassEffectModifier(12);
    auto* promptColumn = new QVBoxLayout(promptGlass_);
    promptColumn->setContentsMargins(10, 10, 10, 10);
    promptColumn->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addStretch();
    titleRow->addWidget(warningSymbol());
    auto* title = label(rootText("Root.AccessibilityPermissionTitle"), 11, platform::ui::boldWeight);
    title->setWordWrap(true);
    // With stretch 1 against the 0 of the two spacers, the title takes the row's spare width and
    // wraps within it.
    titleRow->addWidget(title, 1);
    titleRow->addStretch();
    promptColumn->addLayout(titleRow);
    auto* body = label(rootText("Root.AccessibilityPermissionBody"), 9, 400);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    body->setForegroundRole(QPalette::PlaceholderText);
    promptColumn->addWidget(body);
    grant_ = new QPushButton(rootText("Root.GrantAccessButton"));
    grant_->setDefault(true);
    grant_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(11)));
    promptColumn->addWidget(grant_, 0, Qt::AlignHCenter);
    // refresh hides this outer row, not the glass inside, so the side padding goes too and the
    // column closes the gap.
    prompt_ = paddedRow(promptGlass_, 10);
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
    // These three properties feed the picture of the remote; other dashboard changes would rebuild
    // it for nothing.
    connect(&viewModel_->model(), &MireluneDashboardModel::changed, this, [this](DashboardProperty property) {
        if (property == DashboardProperty::hidDevices || property == DashboardProperty::activePressedButtons ||
            property == DashboardProperty::activeTouches) {
            refreshRemote();
        }
    });
    // The signals tell of later changes alone, so the present state is read once here, after the
    // widgets both methods use exist.
    refresh();
    refreshRemote();
}

MireluneRootView::~MireluneRootView() = default;

// Without a compositor whatever lies behind a translucent window shows black, so the column
// carries the page's own colour and its texts keep their contrast in both appearances.
void MireluneRootView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor page = palette().color(QPalette::Window);
    page.setAlphaF(0.96);
    painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), 14), page);
}

void MireluneRootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget is shown again. The flag is set before appear(),
    // so a show event raised from within that call does not start it a second time.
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

void MireluneRootView::refreshRemote() {
    const auto& model = viewModel_->model();
    // Built anew on every call, so a button or touch that has ended leaves no trace; fields not
    // set here keep their defaults.
    padquill::SiriRemoteView view;
    view.isConnected = viewModel_->isRemoteConnected();
    view.activeButtons = {model.activePressedButtons().begin(), model.activePressedButtons().end()};
    view.activeTouches = model.activeTouches();
    view.showStatusTag = false;
    view.showsSettingsButton = true;
    remote_->setView(view);
}

}  // namespace mirelunefeature
