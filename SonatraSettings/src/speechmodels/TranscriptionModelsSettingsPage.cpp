/*
 * Draws the speech model settings page and its cloud rows from a page model, and passes clicks and
 * typing back to it. Change signals lead to scheduleRefresh, which queues one refresh for a later
 * turn; that redraws the toolbar, the filter bar and the sections in that order. Signatures and
 * the row maps keyed by id decide which widgets are kept, so a redraw does not tear down an editor
 * that is being typed in. A scroll target is followed in a turn of its own, after the list has
 * been laid out again.
 */
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>

#include "../SonatraSettingsStrings.h"
#include "../providers/ProviderViewKit.h"
#include "SpeechModelCards.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/providers/CloudProviderSecondarySettingsButton.h>
#include <sonatrasettings/providers/TranscriptionModelConfigurationContent.h>
#include <sonatrasettings/providers/TranscriptionModelSettingsSheet.h>
#include <sonatrasettings/providers/TranscriptionProviderLogoView.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/providers/VerificationStatusViews.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningAlert.h>
#include <sonatrasettings/speechmodels/ModelDownloadSettingsPopover.h>
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPicker.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsButtonStyles.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTabSwitcher.h>

#include <platform/Scheduler.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/GlassButton.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/ShownRefresh.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <set>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;
namespace Colors = platform::ui::SemanticColors;

namespace {

// The leading digit tells a missing text from an empty one: no value gives "0", an empty string
// "1" and "ab" gives "1ab".
std::string optionalText(const std::optional<std::string>& text) { return text ? "1" + *text : "0"; }

// What a local row draws, so a redraw that changes none of it keeps the row as it is.
std::string localRowSignature(const TranscriptionProviderRowModel& row) {
    // An active row that is not installing and has no message starts "100"; with the message "ab"
    // it starts "101ab". A drawn value left out of the signature would not reach the screen, since
    // refreshSections then skips setModel.
    std::string signature = std::to_string(row.isActive) + std::to_string(row.isInstalling) + optionalText(row.statusMessage);
    if (const auto& state = row.localState)
        signature += "|" + std::to_string(state->isDownloaded) + std::to_string(state->isDownloading) + std::to_string(state->isExtracting) +
                     std::to_string(state->partialSize) + std::to_string(state->downloadProgress.value_or(-1)) +
                     std::to_string(state->downloadSpeed.value_or(-1)) + optionalText(state->downloadPath) + optionalText(state->lastError);
    return signature;
}

std::string validationSignature(const keelbase::AIProviderValidationState& state) {
    return std::to_string(state.value.index()) + settingsDisplayName(state);
}

// The rounded field of the filter bar: the magnifying glass and a plain text field.
class SearchFieldFrame final : public QWidget {
public:
    explicit SearchFieldFrame(QLineEdit*& field) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(8);
        row->addWidget(new SymbolView("magnifyingglass", 12, TextStyle::secondary, platform::ui::semiboldWeight));
        field = searchField(QString::fromStdString(localized("ModelDownloader.SearchModelsPlaceholder")));
        row->addWidget(field, 1);
        setFixedHeight(32);
        setMinimumWidth(150);
        setMaximumWidth(230);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the one-pixel border, drawn centred on the outline, inside
        // the widget.
        const auto shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        painter.fillPath(shape, palette().color(QPalette::Base));
        platform::ui::Paint::strokeCentred(painter, shape, Colors::primary(*this, 0.08), 1);
    }
};

// The full-privacy banner: the lock and why cloud services are hidden.
class PrivacyBanner final : public QWidget {
public:
    PrivacyBanner() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        auto* lock = new SymbolView("lock.shield.fill", 14, TextStyle::secondary);
        row->addWidget(lock, 0, Qt::AlignTop);
        row->addWidget(textLabel(localized("Privacy.FullPrivacyRemoteASRBanner"), FontSpec::system(12), TextStyle::secondary, true), 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::roundedRect(rect(), 10), Colors::primary(*this, 0.05));
    }
};

// The label has no parent until the caller puts it in a layout. Its side margins of 4 match those
// of the no-match text, so both start at the same edge.
QLabel* subSectionTitle(const std::string& title) {
    auto* label = textLabel(title, FontSpec::system(11, platform::ui::boldWeight), TextStyle::secondary);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

}  // namespace

// Builds the editor used by both an expanded cloud row and a local row's settings sheet. Keys, app
// ids and tokens go through bindings of the container state, so a draft is still there when the
// editor is built again. The view is the context of the status connection, which Qt drops when the
// view is destroyed. refreshSections casts the result to TranscriptionModelConfigurationContent,
// so returning a wrapper here would break that cast.
QWidget* makeConfigurationContent(const ConfigurationContentSpec& details, SonatraSettingsModelProtocol& model,
                                  const std::shared_ptr<SonatraSettingsContainerState>& state, const std::string& locale) {
    auto content = std::make_unique<TranscriptionModelConfigurationContentModel>(
        details.provider, model, state->transcriptionProviderAPIKeysBinding(), state->transcriptionProviderStatusMessagesBinding(),
        state->transcriptionProviderAppIDsBinding(), state->transcriptionProviderAccessTokensBinding(), details.onPersistCredentials,
        details.onValidateKey, details.onConfigurationChanged, details.validationState, details.showsTransientVerifiedState, details.suppressInlineStatusMessage);
    auto* view = new TranscriptionModelConfigurationContent(std::move(content), locale);
    // A save or a check that lands shows its outcome in the open row at once.
    QObject::connect(state.get(), &SonatraSettingsContainerState::transcriptionProviderStatusMessagesChanged, view,
                     [view] { view->refreshStatus(); });
    return view;
}

// Cloud row

CloudModelRow::CloudModelRow(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state, std::string locale,
                             QWidget* parent)
    : QWidget(parent), model_(model), state_(std::move(state)), locale_(std::move(locale)), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

QAbstractButton* CloudModelRow::consoleButton() const {
    auto* console = dynamic_cast<CloudProviderConsoleButton*>(console_);
    return console ? &console->button() : nullptr;
}

// Runs once, on the first apply, so the logo, the name, the description and the console link are
// those of the first spec. What changes later is created here and set by apply, which also relies
// on the order of the header's three parts.
void CloudModelRow::buildHeader() {
    header_ = new QWidget;
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(new TranscriptionProviderLogoView({rowSpec_.provider, 24, true, 1}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(textLabel(rowSpec_.provider.name, FontSpec::system(13, platform::ui::semiboldWeight)));
    if (rowSpec_.consoleURL) {
        console_ = new CloudProviderConsoleButton(*rowSpec_.consoleURL);
        title->addWidget(console_);
    }
    if (const auto* cloud = rowSpec_.provider.backend.cloudProvider()) {
        endpointButton_ = new CloudProviderSecondarySettingsButton({rowSpec_.provider.id, *cloud, rowSpec_.endpoint, rowSpec_.isSecondarySettingsPresented});
        title->addWidget(endpointButton_);
    }
    verified_ = new VerifiedStatusChip;
    configured_ = new platform::ui::Chip(localized("ModelDownloader.ConfiguredChip"));
    title->addWidget(verified_);
    title->addWidget(configured_);
    title->addStretch(1);
    texts->addLayout(title);
    auto* description = textLabel(rowSpec_.provider.description, FontSpec::system(11), TextStyle::secondary, true);
    // Caps the description at two lines: with a line spacing of 14 the limit is 14 * 2 + 2 = 30.
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(description);
    auto* unreadable = new QHBoxLayout;
    unreadable->setSpacing(8);
    unreadable_ = textLabel("", FontSpec::system(11), TextStyle::secondary, true);
    unreadable_->setObjectName("credentialsUnreadable");
    unreadable->addWidget(unreadable_, 1);
    readAgain_ = new platform::ui::GlassButton(platform::ui::GlassButton::Look::glass, localized("Shared.KeychainReadAgainButton"), {},
                                               FontSpec::system(11, platform::ui::mediumWeight));
    readAgain_->setObjectName("rowReadAgainButton");
    // The handler reads rowSpec_ at the time of the click, so the latest spec's closure runs and
    // this connection needs no renewal.
    connect(readAgain_, &QAbstractButton::clicked, this, [this] { rowSpec_.readAgain(); });
    unreadable->addWidget(readAgain_, 0, Qt::AlignTop);
    texts->addLayout(unreadable);
    row->addLayout(texts, 1);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(8);
    select_ = new platform::ui::GlassButton(platform::ui::GlassButton::Look::glass, localized("Transcription.SelectButton"), {},
                                            FontSpec::system(11, platform::ui::mediumWeight));
    connect(select_, &QAbstractButton::clicked, this, [this] { rowSpec_.select(); });
    trailing->addWidget(select_);
    chevron_ = new SymbolButton("chevron.down", 11, platform::ui::boldWeight, TextStyle::secondary, "");
    connect(chevron_, &QAbstractButton::clicked, this, [this] { rowSpec_.toggleExpansion(); });
    trailing->addWidget(chevron_);
    row->addLayout(trailing);
    column_->addWidget(header_);
}

// Empty for a collapsed row, while an open one begins with 1. Typed text is not part of it, so
// typing keeps the editor and its focus, but a change of the validation state rebuilds it.
std::string CloudModelRow::editorSignature(const CloudModelRowSpec& row) const {
    if (!row.isExpanded) return {};
    return "1" + validationSignature(row.editor.validationState) + std::to_string(row.editor.showsTransientVerifiedState);
}

// Brings the widgets in line with a new spec; the page calls it for each listed cloud row on each
// redraw. The spec is stored first because buildHeader and the click handlers read rowSpec_.
void CloudModelRow::apply(CloudModelRowSpec next) {
    rowSpec_ = std::move(next);
    setObjectName(QString::fromStdString(rowSpec_.identity));
    if (!built_) {
        buildHeader();
        built_ = true;
    }
    verified_->setVisible(rowSpec_.statusMark == CloudModelRowSpec::StatusMark::verified);
    configured_->setVisible(rowSpec_.statusMark == CloudModelRowSpec::StatusMark::configured);
    unreadable_->setText(QString::fromStdString(rowSpec_.unreadableCredential.value_or("")));
    unreadable_->setVisible(rowSpec_.unreadableCredential.has_value());
    readAgain_->setVisible(rowSpec_.unreadableCredential.has_value());
    select_->setVisible(rowSpec_.showsSelectButton);
    // The chevron is replaced on each apply and the old one deleted at once, so apply must not run
    // inside the chevron's own click handler; the page's queued refresh sees to that.
    delete chevron_;
    chevron_ = new SymbolButton(rowSpec_.isExpanded ? "chevron.up" : "chevron.down", 11, platform::ui::boldWeight, TextStyle::secondary, "");
    connect(chevron_, &QAbstractButton::clicked, this, [this] { rowSpec_.toggleExpansion(); });
    // Item 2 is the trailing row, after the logo at 0 and the texts at 1; an item put before it in
    // buildHeader would shift this index.
    static_cast<QHBoxLayout*>(header_->layout()->itemAt(2)->layout())->addWidget(chevron_);
    if (auto* button = dynamic_cast<CloudProviderSecondarySettingsButton*>(endpointButton_)) button->refresh();
    const std::string signature = editorSignature(rowSpec_);
    // Opening a row takes the signature from empty to one starting with 1, so the editor is built.
    // Collapsing takes it back to empty, so the editor is deleted and none follows. A redraw with
    // the same state touches nothing.
    if (signature != editorBuiltFor_) {
        delete editor_.data();
        editorBuiltFor_ = signature;
        if (rowSpec_.isExpanded) {
            auto* area = new QWidget;
            area->setAutoFillBackground(false);
            auto* inner = new QVBoxLayout(area);
            inner->setContentsMargins(16, 12, 16, 12);
            inner->setSpacing(10);
            inner->addWidget(makeConfigurationContent(rowSpec_.editor, model_, state_, locale_));
            editor_ = area;
            column_->addWidget(area);
        }
    }
    update();
}

void CloudModelRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 0.75 is half the 1.5 outline of an active row, so the widest border still fits
    // inside the widget.
    const auto shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8);
    painter.fillPath(shape, rowSpec_.isActive ? Colors::accent(*this, 0.08) : Colors::primary(*this, 0.04));
    if (editor_) painter.fillRect(editor_->geometry(), Colors::primary(*this, 0.015));
    platform::ui::Paint::strokeCentred(painter, shape, rowSpec_.isActive ? Colors::accent(*this, 0.35) : Colors::primary(*this, 0.07),
                                       rowSpec_.isActive ? 1.5 : 0.5);
}

// Left-button releases that reach the header toggle the row. Those on its labels and bare area do,
// since plain widgets pass mouse events up to their parent, while buttons accept their own.
// Returning true ends the event here.
bool CloudModelRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        rowSpec_.toggleExpansion();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Page

TranscriptionModelsSettingsPage::TranscriptionModelsSettingsPage(std::unique_ptr<TranscriptionModelsSettingsPageModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), scrollPosition_(0, [this](const double& value) {
          // The scroll area is created later in the constructor, hence the check. The cast drops
          // the fraction, so 120.7 scrolls to 120.
          if (scroll_) scroll_->verticalScrollBar()->setValue(int(value));
      }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The toolbar is built without a parent and apart from the page's own column, so
    // refreshToolbar and the destructor allow for it being gone already.
    buildToolbar();
    banner_ = new PrivacyBanner;
    // The box carries the margins, so hiding it takes the gap along with the banner.
    auto* bannerBox = new QWidget;
    auto* bannerMargins = new QVBoxLayout(bannerBox);
    bannerMargins->setContentsMargins(18, 12, 18, 0);
    bannerMargins->addWidget(banner_);
    column->addWidget(bannerBox);
    buildFilterBar(*column);
    column->addWidget(platform::ui::dividerLine());
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    sections_ = new QVBoxLayout(content);
    sections_->setContentsMargins(18, 16, 18, 16);
    sections_->setSpacing(12);
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);
    alert_ = localModelMemoryWarning(model_->memoryWarningCoordinator(), *this);

    auto& state = *model_->state();
    // These signals share one slot that just schedules, so several of them in one turn cost a
    // single redraw.
    for (auto signal : {&SonatraSettingsContainerState::installingLocalModelIDsChanged, &SonatraSettingsContainerState::localModelStatusMessagesChanged,
                        &SonatraSettingsContainerState::transcriptionProviderAPIKeysChanged, &SonatraSettingsContainerState::transcriptionProviderAppIDsChanged,
                        &SonatraSettingsContainerState::transcriptionProviderAccessTokensChanged,
                        &SonatraSettingsContainerState::transcriptionProviderStatusMessagesChanged,
                        &SonatraSettingsContainerState::activeSettingsProviderChanged})
        connect(&state, signal, this, [this] { scheduleRefresh(); });
    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] { scheduleRefresh(); });
    connect(&model_->model().changes(), &platform::ui::Notifier::changed, shownRefresh, &platform::ui::ShownRefresh::request);
    connect(&model_->changes(), &platform::ui::Notifier::changed, this, [this] { scheduleRefresh(); });
    connect(&model_->fields(), &TranscriptionProviderPageFields::changed, this, [this] {
        scheduleRefresh();
        followScrollTarget();
    });
    // Fills the page straight away, so the rows exist before the first show; showEvent draws again
    // once appear has updated the model.
    refresh();
}

// An entry being typed in ends its editing, and saves its key, while the page can still hear of it.
TranscriptionModelsSettingsPage::~TranscriptionModelsSettingsPage() {
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    // The toolbar was given no parent, so the page deletes it; if it has gone already the pointer
    // is null and the delete does nothing.
    delete toolbar_.data();
}

void TranscriptionModelsSettingsPage::buildToolbar() {
    toolbar_ = new QWidget;
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    toolbarCenter_ = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(toolbarCenter_);
    row->addStretch(1);
    auto* gear = new SymbolButton("gearshape", 14, platform::ui::regularWeight, TextStyle::secondary, localized("ModelDownloader.DownloadSettingsTitle"),
                                  24);
    gear_ = gear;
    connect(gear, &QAbstractButton::clicked, this, [this] { toggleDownloadSettings(); });
    row->addWidget(gear);
}

// Acts as a toggle: with a popover open it closes that one and stops. Otherwise the presented flag
// is raised before the popover is made, so its binding already answers true when present runs.
void TranscriptionModelsSettingsPage::toggleDownloadSettings() {
    if (downloadPopover_) {
        downloadPopover_->close();
        return;
    }
    model_->isDownloadSettingsPopoverPresented = true;
    auto* popover = new platform::ui::Popover(*gear_, platform::ui::Popover::Edge::bottom,
                                              {[this] { return model_->isDownloadSettingsPopoverPresented; },
                                               [this](const bool& presented) { model_->isDownloadSettingsPopoverPresented = presented; }});
    popover->setContent(new ModelDownloadSettingsPopover(model_->defaults()));
    downloadPopover_ = popover;
    popover->present();
}

// The search field made here stays for the page's life, while chipRow_ and pickerSlot_ are slots
// that refreshFilterBar clears and fills. Rebuilding the field as well would lose the cursor and
// the focus while the user types.
void TranscriptionModelsSettingsPage::buildFilterBar(QVBoxLayout& column) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 16, 18, 14);
    row->setSpacing(10);
    row->addWidget(new SearchFieldFrame(search_));
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->searchText = text.toStdString();
        scheduleRefresh();
    });
    chipRow_ = new QHBoxLayout;
    chipRow_->setSpacing(6);
    row->addLayout(chipRow_);
    row->addStretch(1);
    pickerSlot_ = new QHBoxLayout;
    row->addLayout(pickerSlot_);
    column.addWidget(bar);
}

std::vector<TranscriptionModelsCapsuleButton*> TranscriptionModelsSettingsPage::chips() const {
    std::vector<TranscriptionModelsCapsuleButton*> buttons;
    for (int index = 0; index < chipRow_->count(); ++index)
        if (auto* chip = qobject_cast<TranscriptionModelsCapsuleButton*>(chipRow_->itemAt(index)->widget())) buttons.push_back(chip);
    return buttons;
}

std::vector<std::string> TranscriptionModelsSettingsPage::sectionTitles() const {
    std::vector<std::string> titles;
    for (const auto& header : headers_)
        if (auto* label = qobject_cast<QLabel*>(header.data())) titles.push_back(label->text().toStdString());
    return titles;
}

// Filters the rows of the last redraw by type. A redraw fills orderedRows_ from one tab alone, so
// at least one of localRows and cloudRows is empty.
std::vector<TranscriptionProviderRow*> TranscriptionModelsSettingsPage::localRows() const {
    std::vector<TranscriptionProviderRow*> rows;
    for (auto* widget : orderedRows_)
        if (auto* row = qobject_cast<TranscriptionProviderRow*>(widget)) rows.push_back(row);
    return rows;
}

std::vector<CloudModelRow*> TranscriptionModelsSettingsPage::cloudRows() const {
    std::vector<CloudModelRow*> rows;
    for (auto* widget : orderedRows_)
        if (auto* row = qobject_cast<CloudModelRow*>(widget)) rows.push_back(row);
    return rows;
}

// Null for a provider the last redraw did not list, because refreshSections drops its entry; a
// filter or the local tab can cause that.
CloudModelRow* TranscriptionModelsSettingsPage::cloudRow(const std::string& providerID) const {
    const auto found = cloudRows_.find(providerID);
    return found == cloudRows_.end() ? nullptr : found->second.data();
}

void TranscriptionModelsSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // appear may change the tab and the language filter, so it comes before the redraw. Its
    // notification queues another refresh, but the direct call brings the page up to date without
    // waiting for it.
    model_->appear();
    refresh();
}

// Redraws wait for the next turn, so a control's own click handler never sees itself rebuilt.
void TranscriptionModelsSettingsPage::scheduleRefresh() {
    // A second request in the same turn finds the flag set and returns. The page is the context of
    // the queued call, so Qt drops that call if the page is destroyed first.
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void TranscriptionModelsSettingsPage::refresh() {
    // Cleared before the work, so a change raised while redrawing can queue another pass.
    refreshScheduled_ = false;
    banner_->parentWidget()->setVisible(model_->showsPrivacyBanner());
    refreshToolbar();
    refreshFilterBar();
    refreshSections();
}

// The centre is rebuilt on each redraw because the switcher takes its two counts as plain values
// when it is made.
void TranscriptionModelsSettingsPage::refreshToolbar() {
    if (!toolbar_) return;
    speechmodelcards::discardLayout(*toolbarCenter_);
    if (model_->showsTabSwitcher()) {
        switcher_ = new TranscriptionModelsTabSwitcher({{[this] { return model_->selectedTab; },
                                                         [this](const TranscriptionModelsTab& tab) {
                                                             model_->selectedTab = tab;
                                                             model_->changes().notify();
                                                         }},
                                                        model_->installedLocalCount(),
                                                        model_->verifiedCloudCount()});
        toolbarCenter_->addWidget(switcher_);
    } else {
        localTitle_ = textLabel(localized("ModelDownloader.LocalModelsTab"), FontSpec::system(13, platform::ui::semiboldWeight));
        toolbarCenter_->addWidget(localTitle_);
    }
    gear_->setVisible(model_->showsDownloadSettingsButton());
    // The popover is anchored to the gear, so it closes when the gear is hidden.
    if (!model_->showsDownloadSettingsButton() && downloadPopover_) downloadPopover_->close();
}

// Rebuilds the chips and the picker just when their signature changes, so typing in the search
// field leaves them in place. On the cloud tab with both chips off and no language chosen, the
// part after the tab reads "Speaker Diarization0Translate to English0|0"; turning on the first
// chip makes its 0 a 1 and forces a rebuild.
void TranscriptionModelsSettingsPage::refreshFilterBar() {
    std::string signature = std::string(base::rawValue(model_->selectedTab));
    auto chips = model_->filterChips();
    for (const auto& chip : chips) signature += chip.title + std::to_string(chip.isOn);
    const bool showsPicker = model_->showsLanguagePicker();
    const auto options = showsPicker ? model_->languageFilterOptions() : std::vector<TranscriptionLanguageFilterOption>{};
    signature += "|" + optionalText(model_->selectedLanguageFilterCode);
    for (const auto& option : options) signature += "|" + option.code + "=" + option.title;
    if (signature == chipsBuiltFor_) return;
    chipsBuiltFor_ = signature;
    speechmodelcards::discardLayout(*chipRow_);
    for (auto& chip : chips) {
        auto* button = new TranscriptionModelsCapsuleButton(TranscriptionModelsCapsuleButton::Kind::chip, chip.title);
        button->setSelected(chip.isOn);
        button->setFixedSize(button->sizeHint());
        connect(button, &QAbstractButton::clicked, this, [toggle = chip.toggle] { toggle(); });
        chipRow_->addWidget(button);
    }
    speechmodelcards::discardLayout(*pickerSlot_);
    if (showsPicker) {
        picker_ = new TranscriptionLanguageFilterPicker({{[this] { return model_->selectedLanguageFilterCode; },
                                                          [this](const std::optional<std::string>& code) {
                                                              model_->selectedLanguageFilterCode = code;
                                                              // Writing the code notifies nobody, so the setter
                                                              // asks for the redraw itself.
                                                              scheduleRefresh();
                                                          }},
                                                         options});
        pickerSlot_->addWidget(picker_);
    }
}

// Lays the list out afresh while keeping the row widgets. Emptying the layout deletes its items
// but not the widgets, which belong to the content widget; headers and the no-match text are
// deleted by hand and made again. Rows are then found by id or created, put back in their new
// order, and those no longer listed are dropped at the end.
void TranscriptionModelsSettingsPage::refreshSections() {
    while (auto* item = sections_->takeAt(0)) delete item;
    for (auto& header : headers_) delete header.data();
    headers_.clear();
    delete noMatch_.data();
    orderedRows_.clear();
    std::set<std::string> listedLocal, listedCloud;
    auto addHeader = [this](const std::string& title) {
        auto* label = subSectionTitle(title);
        headers_.emplace_back(label);
        sections_->addWidget(label);
    };
    auto addNoMatch = [this] {
        noMatch_ = textLabel(localized("ModelDownloader.NoMatchingModels"), FontSpec::system(12), TextStyle::secondary, true);
        noMatch_->setContentsMargins(4, 0, 4, 0);
        sections_->addWidget(noMatch_);
    };
    QWidget* content = scroll_->widget();
    if (model_->showsLocalSection()) {
        const auto subSections = model_->localSubSections();
        if (subSections.empty()) addNoMatch();
        for (const auto& subSection : subSections) {
            addHeader(subSection.title);
            for (const auto& item : subSection.items) {
                auto rowSpec = model_->localModelRow(item.provider, item.state);
                const std::string signature = localRowSignature(rowSpec.row);
                // Indexing adds an empty entry for a new id, so the null test below covers first
                // use. row is a reference into the map, so assigning to it stores the widget.
                auto& row = localRows_[item.id()];
                if (!row) {
                    row = new TranscriptionProviderRow(rowSpec.row, nullptr, [this, make = rowSpec.settings]() -> QWidget* {
                        // Runs when the row asks for its settings. make reads the validation and
                        // model state at that moment, so the closure kept from the row's creation
                        // still gives current values.
                        const auto sheet = make();
                        auto* configuration = static_cast<TranscriptionModelConfigurationContent*>(makeConfigurationContent(
                            {sheet.provider, sheet.onPersistCredentials, sheet.onValidateKey, {}, sheet.validationState, false, false}, model_->model(),
                            model_->state(), model_->locale()));
                        return new TranscriptionModelSettingsSheet({sheet.provider, sheet.localState, sheet.onDelete, sheet.onDismiss}, configuration);
                    });
                    row->setParent(content);
                    localRowSignatures_[item.id()] = signature;
                } else if (localRowSignatures_[item.id()] != signature) {
                    // The widget stays and its content changes: a download going from 0.25 to 0.5
                    // alters the signature and updates the row in place.
                    row->setModel(rowSpec.row);
                    localRowSignatures_[item.id()] = signature;
                }
                row->refreshSettingsPopover();
                row->show();
                sections_->addWidget(row);
                orderedRows_.push_back(row);
                listedLocal.insert(item.id());
            }
        }
    } else {
        const auto subSections = model_->cloudSubSections();
        for (const auto& subSection : subSections) {
            addHeader(subSection.title);
            for (const auto& provider : subSection.providers) {
                auto& row = cloudRows_[provider.id];
                if (!row) {
                    row = new CloudModelRow(model_->model(), model_->state(), model_->locale(), content);
                }
                row->apply(model_->cloudModelRow(provider));
                row->show();
                sections_->addWidget(row);
                orderedRows_.push_back(row);
                listedCloud.insert(provider.id);
            }
        }
        if (subSections.empty()) addNoMatch();
    }
    // On the local tab listedCloud is empty, and on the cloud tab listedLocal is, so switching
    // tabs drops the other tab's rows. deleteLater puts the destruction off until control is back
    // in the event loop.
    for (auto it = localRows_.begin(); it != localRows_.end();) {
        if (listedLocal.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second) it->second->deleteLater();
        // The signature is erased first, since it->first is the key inside the entry that the next
        // line destroys.
        localRowSignatures_.erase(it->first);
        it = localRows_.erase(it);
    }
    for (auto it = cloudRows_.begin(); it != cloudRows_.end();) {
        if (listedCloud.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second) it->second->deleteLater();
        it = cloudRows_.erase(it);
    }
    // Takes up the spare height so a short list stays at the top; the next redraw removes it with
    // the other items.
    sections_->addStretch(1);
}

void TranscriptionModelsSettingsPage::followScrollTarget() {
    // Several field changes before the scroll runs share one scheduled call. The scheduled closure
    // holds a QPointer because the page may be destroyed in between.
    if (scrollScheduled_ || !model_->fields().scrollTargetProviderID()) return;
    scrollScheduled_ = true;
    platform::Scheduler::shared().after(platform::Duration(0), [page = QPointer(this)] {
        if (!page) return;
        page->scrollScheduled_ = false;
        // Taking the target clears it, so a field change raised by that finds no target and starts
        // no second scroll.
        if (const auto target = page->model_->takeScrollTarget()) page->scrollToRow(*target);
    });
}

// The row may be new or have moved to another group, so the list is redrawn and its layout
// activated before the position is read; otherwise y would come from the old layout. A provider
// hidden by a filter or by the tab has no row, and nothing scrolls.
void TranscriptionModelsSettingsPage::scrollToRow(const std::string& providerID) {
    refresh();
    scroll_->widget()->layout()->activate();
    auto* row = cloudRow(providerID);
    if (!row) return;
    // Starts from where the bar stands now, which the user may have moved since the last
    // animation: from 300 to a row at 820, say. The bar clamps values past its range, so a row
    // near the end may stop short of the top.
    scrollPosition_.set(scroll_->verticalScrollBar()->value());
    scrollPosition_.animate(row->mapTo(scroll_->widget(), QPoint(0, 0)).y(), platform::ui::Animation::easeInOut(0.25));
}

}  // namespace sonatrasettings
