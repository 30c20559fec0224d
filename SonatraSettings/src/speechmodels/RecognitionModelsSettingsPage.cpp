#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>

#include "../SonatraSettingsStrings.h"
#include "../providers/ProviderViewKit.h"
#include "SpeechModelCards.h"

#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningAlert.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/ShownRefresh.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using namespace speechmodelcards;
using platform::ui::FontSpec;
namespace Colors = platform::ui::SemanticColors;

namespace {

// The summary card: the tile, the counts over the subtitle, and the chevron; all of it one button.
class InstalledModelsCard final : public QAbstractButton {
public:
    InstalledModelsCard() {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(64);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        platform::ui::Paint::fillUltraThinMaterial(painter, shape);
        painter.fillPath(shape, palette().color(QPalette::Window));
        painter.fillPath(shape, Colors::primary(*this, isDown() ? 0.07 : 0.04));
        platform::ui::Paint::strokeCentred(painter, shape, Colors::primary(*this, 0.08), 0.5);
        const QRectF tile(16, height() / 2.0 - 16, 32, 32);
        painter.fillPath(platform::ui::Paint::roundedRect(tile, 8), Colors::primary(*this, 0.05));
        platform::ui::Icons::draw(painter, "speaker.wave.2.bubble", tile.adjusted(7, 7, -7, -7), Colors::secondary(*this));
        const double textX = tile.right() + 12;
        const double textWidth = width() - textX - 40;
        painter.setPen(Colors::primary(*this));
        painter.setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::semiboldWeight)));
        painter.drawText(QRectF(textX, 12, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setPen(Colors::secondary(*this));
        painter.setFont(platform::ui::qFont(FontSpec::system(11)));
        painter.drawText(QRectF(textX, 33, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(localized("Transcription.ManageModelsSubtitle")));
        QColor tertiary = Colors::secondary(*this);
        platform::ui::Icons::draw(painter, "chevron.right", QRectF(width() - 28, height() / 2.0 - 6, 12, 12), tertiary);
    }
};

QWidget* section(QVBoxLayout*& column) {
    auto* widget = new QWidget;
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    return widget;
}

QCheckBox* settingsSwitch(bool on, std::function<void(bool)> changed) {
    auto* toggle = new QCheckBox;
    toggle->setChecked(on);
    QObject::connect(toggle, &QCheckBox::toggled, toggle, [changed = std::move(changed)](bool value) { changed(value); });
    return toggle;
}

}  // namespace

RecognitionModelsSettingsPage::RecognitionModelsSettingsPage(std::unique_ptr<RecognitionModelsSettingsPageModel> model, std::string locale, platform::UserDefaults* defaults,
                                    QWidget* parent)
    : QWidget(parent), model_(std::move(model)), locale_(std::move(locale)), defaults_(defaults), stack_(new QStackedWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stack_);
    stack_->addWidget(buildRoot());
    alert_ = localModelMemoryWarning(model_->memoryWarningCoordinator(), *this);

    auto& state = *model_->state();
    for (auto signal : {&SonatraSettingsContainerState::installingLocalModelIDsChanged, &SonatraSettingsContainerState::localModelStatusMessagesChanged,
                        &SonatraSettingsContainerState::transcriptionProviderStatusMessagesChanged})
        connect(&state, signal, this, [this] { scheduleRefresh(); });
    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] {
        if (model_->takeModelChange()) scheduleRefresh();
    });
    connect(&model_->model().changes(), &platform::ui::Notifier::changed, shownRefresh, &platform::ui::ShownRefresh::request);
    connect(&model_->fields(), &TranscriptionProviderPageFields::changed, this, [this] { scheduleRefresh(); });
    model_->takeModelChange();
    refresh();
}

QWidget* RecognitionModelsSettingsPage::buildRoot() {
    auto* root = new platform::ui::SettingsScrollContent;
    auto* card = new InstalledModelsCard;
    card_ = card;
    connect(card, &QAbstractButton::clicked, this, [this] {
        model_->openCatalogue();
        syncNavigation();
    });
    root->addGroup(card);
    QVBoxLayout* asrSection = nullptr;
    auto* asr = section(asrSection);
    asrSection->addWidget(sectionHeader(localized("Transcription.ASRModelTitle")));
    auto* rowBox = new QWidget;
    asrColumn_ = new QVBoxLayout(rowBox);
    asrColumn_->setContentsMargins(0, 0, 0, 0);
    asrSection->addWidget(rowBox);
    root->addGroup(asr);
    memorySection_ = section(memoryColumn_);
    root->addGroup(memorySection_);
    advancedSection_ = section(advancedColumn_);
    root->addGroup(advancedSection_);
    return root;
}

QString RecognitionModelsSettingsPage::installedModelsTitle() const { return card_->text(); }

void RecognitionModelsSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appear();
}

void RecognitionModelsSettingsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->disappear();
}

void RecognitionModelsSettingsPage::scheduleRefresh() {
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void RecognitionModelsSettingsPage::refresh() {
    refreshScheduled_ = false;
    card_->setText(QString::fromStdString(model_->installedModelsTitle()));
    refreshASRSection();
    refreshMemorySection();
    refreshAdvancedSection();
}

// The row and its editor are made again only when what they show changes, so typing in the
// editor keeps its focus.
void RecognitionModelsSettingsPage::refreshASRSection() {
    const auto rowSpec = model_->asrModelRow();
    std::string signature;
    if (rowSpec) {
        const auto& row = rowSpec->row;
        signature = row.provider.id + "|" + std::to_string(row.isInstalling) + std::to_string(row.isModelLoadedInMemory) +
                    std::to_string(row.isLoadingModelIntoMemory) + (row.statusMessage ? "1" + *row.statusMessage : "0") + "|" +
                    settingsDisplayName(rowSpec->inlineDetails->validationState) + std::to_string(rowSpec->inlineDetails->showsTransientVerifiedState);
        if (const auto& state = row.localState)
            signature += "|" + std::to_string(state->isDownloaded) + std::to_string(state->isDownloading) + std::to_string(state->isExtracting) +
                         std::to_string(state->downloadProgress.value_or(-1)) + std::to_string(state->partialSize);
    }
    if (signature == asrBuiltFor_ && (asrRow_ || !rowSpec)) return;
    asrBuiltFor_ = signature;
    speechmodelcards::discardLayout(*asrColumn_);
    if (!rowSpec) return;
    auto* details = new QWidget;
    auto* detailsColumn = new QVBoxLayout(details);
    detailsColumn->setContentsMargins(0, 4, 0, 0);
    // A stored selection this build cannot run (the default on a fresh install may be one) says
    // so above its editor; the row offers nothing to load.
    if (!rowSpec->row.isEngineSupported()) {
        auto* note = textLabel(localized("Shared.UnsupportedStatus"), FontSpec::system(11, platform::ui::mediumWeight), TextStyle::secondary);
        note->setObjectName("unsupportedNote");
        if (const auto message = rowSpec->row.provider.backend.localModel()->unsupportedInCurrentBuildMessage())
            note->setToolTip(QString::fromStdString(*message));
        detailsColumn->addWidget(note);
    }
    detailsColumn->addWidget(makeConfigurationContent(*rowSpec->inlineDetails, model_->model(), model_->state(), locale_));
    asrRow_ = new TranscriptionProviderRow(rowSpec->row, details, [] { return new QWidget; });
    asrColumn_->addWidget(asrRow_);
}

void RecognitionModelsSettingsPage::refreshMemorySection() {
    memorySection_->setVisible(model_->showsLocalModelMemorySection());
    const auto index = model_->selectedUnloadPolicyIndex();
    const std::string signature = std::to_string(index ? int(*index) : -1) + std::to_string(model_->showsLoadOnStartupRow()) +
                                  std::to_string(model_->loadLocalModelOnStartup()) + model_->loadedMemoryText() +
                                  std::to_string(model_->showsUnloadButton());
    if (signature == memoryBuiltFor_) return;
    memoryBuiltFor_ = signature;
    speechmodelcards::discardLayout(*memoryColumn_);
    memoryColumn_->addWidget(sectionHeader(localized("Transcription.LocalModelMemoryTitle")));
    auto* card = new Card;
    auto* picker = new QComboBox;
    const auto options = RecognitionModelsSettingsPageModel::unloadPolicyOptions();
    for (const auto& option : options) picker->addItem(QString::fromStdString(option.title));
    picker->setCurrentIndex(index ? int(*index) : -1);
    picker->setMinimumWidth(150);
    connect(picker, &QComboBox::activated, this, [this, options](int chosen) {
        if (chosen >= 0 && chosen < int(options.size())) model_->setUnloadPolicy(options[std::size_t(chosen)].policy);
    });
    unloadPolicy_ = picker;
    card->rows().addWidget(settingsRow("clock.arrow.circlepath", localized("Transcription.UnloadPolicyTitle"),
                                       localized("Transcription.UnloadPolicyDescription"), picker));
    auto* memory = new QWidget;
    auto* memoryLine = new QHBoxLayout(memory);
    memoryLine->setContentsMargins(0, 0, 0, 0);
    memoryLine->setSpacing(12);
    memoryLine->addWidget(textLabel(model_->loadedMemoryText(), FontSpec::system(13, platform::ui::mediumWeight), TextStyle::secondary));
    unloadButton_ = nullptr;
    if (model_->showsUnloadButton()) {
        auto* unload = new QPushButton(QString::fromStdString(localized("Transcription.UnloadButton")));
        unload->setFlat(true);
        unload->setFont(platform::ui::qFont(FontSpec::system(11, platform::ui::semiboldWeight)));
        QPalette red = unload->palette();
        red.setColor(QPalette::ButtonText, systemRed(*this));
        unload->setPalette(red);
        connect(unload, &QPushButton::clicked, this, [this] { model_->unloadLocalModels(); });
        unloadButton_ = unload;
        memoryLine->addWidget(unload);
    }
    card->rows().addWidget(settingsRow("memorychip", localized("Transcription.MemoryConsumptionTitle"),
                                       localized("Transcription.MemoryConsumptionDescription"), memory));
    loadOnStartup_ = nullptr;
    if (model_->showsLoadOnStartupRow()) {
        loadOnStartup_ = settingsSwitch(model_->loadLocalModelOnStartup(), [this](bool on) { model_->setLoadLocalModelOnStartup(on); });
        card->rows().addWidget(settingsRow("power", localized("Transcription.LoadOnStartupTitle"), localized("Transcription.LoadOnStartupDescription"),
                                           loadOnStartup_));
    }
    auto* note = new QWidget;
    auto* noteColumn = new QVBoxLayout(note);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->setSpacing(12);
    noteColumn->addWidget(sectionDivider());
    noteColumn->addWidget(noteRow("sparkles", localized("Transcription.CoreWhisperCompilationNote")));
    card->rows().addWidget(note);
    memoryColumn_->addWidget(card);
}

void RecognitionModelsSettingsPage::refreshAdvancedSection() {
    const auto voiceFocusReason = model_->voiceFocusUnavailableReason();
    const std::string signature = std::to_string(model_->voiceActivityDetectionGatingEnabled()) + std::to_string(model_->voiceFocusEnabled()) +
                                  voiceFocusReason.value_or("");
    if (signature == advancedBuiltFor_) return;
    advancedBuiltFor_ = signature;
    speechmodelcards::discardLayout(*advancedColumn_);
    advancedColumn_->addWidget(sectionHeader("Advanced"));
    auto* card = new Card;
    vadSwitch_ = settingsSwitch(model_->voiceActivityDetectionGatingEnabled(), [this](bool on) { model_->setVoiceActivityDetectionGatingEnabled(on); });
    card->rows().addWidget(settingsRow("waveform.badge.minus", "VAD Gating Optimization",
                                       "Drop silence & trigger end-of-utterance on streaming ASR sessions.", vadSwitch_));
    std::string voiceFocusSubtitle =
        "Keeps only your voice and filters out background speech and noise. The first person to speak after pressing the mic button is "
        "recognized as the primary speaker.";
    voiceFocusSwitch_ = settingsSwitch(model_->voiceFocusEnabled() && !voiceFocusReason, [this](bool on) { model_->setVoiceFocusEnabled(on); });
    if (voiceFocusReason) {
        voiceFocusSwitch_->setEnabled(false);
        voiceFocusSwitch_->setToolTip(QString::fromStdString(*voiceFocusReason));
        voiceFocusSubtitle += "\n" + *voiceFocusReason;
    }
    card->rows().addWidget(settingsRow("person.wave.2", "Voice Focus (with Diarization)", voiceFocusSubtitle, voiceFocusSwitch_));
    advancedColumn_->addWidget(card);
}

// The stack follows the path: the catalogue is shown while the path holds its route.
void RecognitionModelsSettingsPage::syncNavigation() {
    const auto& path = model_->navigationPath;
    if (path.empty()) {
        stack_->setCurrentIndex(0);
        // Forgotten at once, so the catalogue opened again in the same turn gets a new level.
        if (level_) {
            stack_->removeWidget(level_);
            level_->deleteLater();
            level_ = nullptr;
            catalogue_ = nullptr;
            back_ = nullptr;
        }
        return;
    }
    if (level_) return;
    auto* level = new QWidget;
    auto* column = new QVBoxLayout(level);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    auto* back = new QPushButton(platform::ui::Icons::icon("chevron.left", Colors::primary(*this), 14, 2), QString());
    back->setFlat(true);
    back->setToolTip("Back");
    back->setAccessibleName("Back");
    connect(back, &QPushButton::clicked, this, [this] {
        if (!model_->navigationPath.empty()) model_->navigationPath.pop_back();
        syncNavigation();
    });
    back_ = back;
    headerRow->addWidget(back);
    headerRow->addWidget(textLabel(localized("Transcription.ModelsPickerTitle"), FontSpec::system(13, platform::ui::semiboldWeight)));
    auto* catalogue = new TranscriptionModelsSettingsPage(std::make_unique<TranscriptionModelsSettingsPageModel>(
        model_->model(), model_->state(), path.back().preferredTab, locale_, model_->catalogue(), defaults_));
    headerRow->addWidget(catalogue->toolbar(), 1);
    column->addWidget(header);
    column->addWidget(catalogue, 1);
    catalogue_ = catalogue;
    level_ = level;
    stack_->addWidget(level);
    stack_->setCurrentWidget(level);
}

QWidget* makeRecognitionModelsSettingsPage(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state) {
    return new RecognitionModelsSettingsPage(std::make_unique<RecognitionModelsSettingsPageModel>(model, state));
}

}  // namespace sonatrasettings
