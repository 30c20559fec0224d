#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>

#include <sonatrasettings/aiproviders/AIProviderCustomHeaderRow.h>
#include <sonatrasettings/aiproviders/AIProviderDetailHeader.h>
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>
#include <sonatrasettings/aiproviders/AIProviderModelList.h>
#include <sonatrasettings/aiproviders/AIProviderSidebar.h>
#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverView.h>
#include <sonatrasettings/aiproviders/OptionKeyTrackingModifier.h>

#include "../providers/ProviderViewKit.h"

#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/GlassButton.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/ShownRefresh.h>

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace kit = providerviews;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderCustomHeader;
using platform::ui::FontSpec;

namespace {

constexpr double disabledPanelOpacity = 0.55;

std::string pageText(std::string_view key) { return kit::localizedText(key); }

// The rounded, faintly filled box behind the full-privacy notice.
class BannerBox final : public QWidget {
public:
    BannerBox() {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 12, 12, 12);
        line->setSpacing(10);
        line->addWidget(new kit::SymbolView("lock.shield.fill", 14, kit::TextStyle::secondary), 0, Qt::AlignTop);
        auto* text = kit::textLabel(pageText("Privacy.FullPrivacyRemoteLLMBanner"), FontSpec::system(12), kit::TextStyle::secondary, true);
        text->setObjectName("fullPrivacyBannerText");
        line->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), 10), platform::ui::SemanticColors::primary(*this, 0.05));
    }
};

QWidget* contentUnavailable() {
    auto* box = new QWidget;
    box->setObjectName("noProviderSelected");
    auto* column = new QVBoxLayout(box);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new kit::SymbolView("sparkles", 36, kit::TextStyle::secondary), 0, Qt::AlignHCenter);
    auto* title = kit::textLabel(pageText("No AI Provider Selected"), FontSpec::system(15, platform::ui::boldWeight));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* description = kit::textLabel(pageText("Select an AI provider from the sidebar or add a custom compatible provider."),
                                       FontSpec::system(12), kit::TextStyle::secondary, true);
    description->setAlignment(Qt::AlignHCenter);
    description->setFixedWidth(320);
    // A centred item gets its size hint, one line, so the wrapped height is asked for here.
    description->setMinimumHeight(description->heightForWidth(320));
    column->addWidget(description, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return box;
}

}  // namespace

AIProvidersSettingsPage::AIProvidersSettingsPage(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                                 platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), page_(new AIProvidersSettingsPageModel(model, std::move(state), defaults, this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    banner_ = new QWidget;
    auto* bannerInset = new QVBoxLayout(banner_);
    bannerInset->setContentsMargins(12, 12, 12, 0);
    bannerInset->addWidget(new BannerBox);
    outer->addWidget(banner_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    sidebar_ = new AIProviderSidebar(*page_);
    columns->addWidget(sidebar_);
    columns->addWidget(platform::ui::dividerLine(Qt::Vertical));
    auto* detail = new QWidget;
    column_ = new QVBoxLayout(detail);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    columns->addWidget(detail, 1);
    outer->addLayout(columns, 1);

    toolbar_ = new QWidget;
    auto* tools = new QHBoxLayout(toolbar_);
    tools->setContentsMargins(0, 0, 0, 0);
    addProviderButton_ = new platform::ui::GlassButton(platform::ui::GlassButton::Look::glass, pageText("Add Provider"), "plus");
    addProviderButton_->setToolTip(kit::qText(pageText("Add Custom Provider")));
    addProviderMenu_ = new QMenu(addProviderButton_);
    const QIcon plus = platform::ui::Icons::icon("plus", platform::ui::SemanticColors::primary(*this), 14, 2);
    connect(addProviderMenu_->addAction(plus, kit::qText(pageText("Add OpenAI Compatible"))), &QAction::triggered, page_,
            &AIProvidersSettingsPageModel::addNewOpenAICompatibleProvider);
    connect(addProviderMenu_->addAction(plus, kit::qText(pageText("Add Anthropic Compatible"))), &QAction::triggered, page_,
            &AIProvidersSettingsPageModel::addNewAnthropicCompatibleProvider);
    connect(addProviderButton_, &QAbstractButton::clicked, addProviderMenu_,
            [this] { addProviderMenu_->popup(addProviderButton_->mapToGlobal(QPoint(0, addProviderButton_->height()))); });
    deleteProviderButton_ = new kit::SymbolButton("trash", 14, platform::ui::regularWeight, kit::TextStyle::secondary,
                                                  pageText("Delete Custom Provider"), 24);
    connect(deleteProviderButton_, &QAbstractButton::clicked, page_, &AIProvidersSettingsPageModel::showDeleteConfirmation);
    tools->addWidget(addProviderButton_);
    tools->addWidget(deleteProviderButton_);

    optionKeyTracking_ = new OptionKeyTrackingModifier(
        *this, {[page = page_] { return page->view().isOptionKeyPressed; }, [page = page_](const bool& held) { page->setOptionKeyPressed(held); }});
    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] { render(); });
    connect(page_, &AIProvidersSettingsPageModel::changed, shownRefresh, &platform::ui::ShownRefresh::request);
    render();
}

AIProvidersSettingsPage::~AIProvidersSettingsPage() { delete toolbar_; }

void AIProvidersSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) page_->appear();
}

void AIProvidersSettingsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) page_->disappear();
}

void AIProvidersSettingsPage::render() {
    banner_->setVisible(page_->isFullPrivacy());
    sidebar_->refresh();
    deleteProviderButton_->setVisible(page_->canDeleteSelectedProvider());
    buildColumn();
    if (header_) header_->refresh();
    if (keys_) keys_->refresh();
    if (modelList_) modelList_->refresh();
    if (page_->view().isShowingDeleteConfirmation && !alert_) showAlert();
    if (!page_->view().isShowingDeleteConfirmation && alert_) alert_->close();
}

void AIProvidersSettingsPage::buildColumn() {
    const auto configuration = page_->selectedConfiguration();
    const auto descriptor = page_->selectedDescriptor();
    const auto state = page_->detailState();
    const std::string key = state == AIProviderDetailState::empty ? std::string()
                                                                  : configuration->id + "\x1f" + descriptor->id + "\x1f" + std::to_string(int(state));
    if (key == columnKey_ && (panel_ || emptyState_)) return;
    columnKey_ = key;
    for (int i = 0; i < column_->count(); ++i)
        if (QWidget* shown = column_->itemAt(i)->widget()) shown->hide();
    kit::clearLayout(*column_);
    panel_ = emptyState_ = nullptr;
    header_ = nullptr;
    keys_ = nullptr;
    modelList_ = nullptr;
    if (state == AIProviderDetailState::empty) {
        emptyState_ = contentUnavailable();
        column_->addWidget(emptyState_);
        return;
    }
    panel_ = new QWidget;
    panel_->setObjectName("providerDetailPanel");
    auto* rows = new QVBoxLayout(panel_);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(0);
    header_ = new AIProviderDetailHeader(*page_, *descriptor, configuration->id);
    rows->addWidget(header_);
    keys_ = new AIProviderKeysSection(*page_, *descriptor, configuration->id);
    rows->addWidget(keys_);
    modelList_ = new AIProviderModelList(*page_, configuration->id);
    rows->addWidget(modelList_, 1);

    if (state == AIProviderDetailState::disabled) {
        panel_->setEnabled(false);
        auto* fade = new QGraphicsOpacityEffect(panel_);
        fade->setOpacity(disabledPanelOpacity);
        panel_->setGraphicsEffect(fade);
    }
    column_->addWidget(panel_);
}

std::vector<AIProviderCustomHeaderRow*> AIProvidersSettingsPage::headerRows() const {
    const auto* popover = header_ ? header_->advancedSettings() : nullptr;
    return popover ? popover->headerRows() : std::vector<AIProviderCustomHeaderRow*>{};
}

QAbstractButton* AIProvidersSettingsPage::addHeaderButton() const {
    const auto* popover = header_ ? header_->advancedSettings() : nullptr;
    return popover ? popover->addHeaderButton() : nullptr;
}

QMessageBox* AIProvidersSettingsPage::deleteAlert() const { return alert_; }

void AIProvidersSettingsPage::showAlert() {
    const auto alert = platform::ui::confirmationAlert(
        {.windowTitle = kit::qText(pageText("Delete Custom Provider?")),
         .text = kit::qText(pageText("Are you sure you want to delete this custom provider? This action cannot be undone.")),
         .confirm = kit::qText(pageText("Delete")),
         .cancel = kit::qText(pageText("Cancel"))},
        this);
    alert_ = alert.box;
    connect(alert_, &QMessageBox::buttonClicked, page_, [this, remove = alert.confirm](QAbstractButton* clicked) {
        if (clicked == remove)
            page_->confirmDelete();
        else
            page_->dismissDeleteConfirmation();
    });
    connect(alert_, &QMessageBox::rejected, page_, [this] {
        if (page_->view().isShowingDeleteConfirmation) page_->dismissDeleteConfirmation();
    });
    alert_->open();
}

}  // namespace sonatrasettings
