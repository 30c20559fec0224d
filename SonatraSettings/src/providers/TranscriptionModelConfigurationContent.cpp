/*
 * Builds the configuration panel of one transcription provider and rebuilds it when the set of
 * controls has to change. structure() condenses the deciding state into a string; rebuild()
 * records it, and a change notification schedules another rebuild only if the string now differs.
 * rebuild() empties the column and fills it through buildCloud() or buildLocal(), depending on
 * whether the provider has a cloud backend. Rebuilds asked for later run from the event loop, so
 * the control that caused one finishes its signal first.
 */
#include <sonatrasettings/providers/TranscriptionModelConfigurationContent.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/providers/CredentialInputField.h>
#include <sonatrasettings/providers/TranscriptionCloudModelPickers.h>
#include <sonatrasettings/providers/TranscriptionProviderLanguagePicker.h>
#include <sonatrasettings/providers/TranscriptionProviderOptionControls.h>
#include <sonatrasettings/providers/VerificationStatusViews.h>

#include "ProviderViewKit.h"

#include <platform/ui/Icons.h>

#include <base/JsonCoding.h>
#include <platform/ui/Notifier.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;

TranscriptionModelConfigurationContent::TranscriptionModelConfigurationContent(std::unique_ptr<TranscriptionModelConfigurationContentModel> model, std::string locale,
                                                                               QWidget* parent)
    : QWidget(parent), model_(std::move(model)), locale_(std::move(locale)), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(int(TranscriptionModelConfigurationContentModel::configurationSectionSpacing));
    // Reads model_ and not the parameter, which the initialiser list has already moved from. With
    // this as context, the connection ends when the widget does.
    connect(&model_->model().changes(), &platform::ui::Notifier::changed, this, [this] {
        if (structure() != builtStructure_) scheduleRebuild();
    });
    rebuild();
}

// What decides which sections and controls are drawn; a change of anything else leaves the
// controls (and an entry being typed in) in place.
std::string TranscriptionModelConfigurationContent::structure() const {
    // Compared only for equality, never parsed. Turning realtime on changes the middle part from
    // "|batch" to "|live", which is enough to make the strings differ.
    return base::encode(model_->languageCapability()).dump() + (model_->isRealtimeEnabled() ? "|live" : "|batch") + "|" +
           model_->credentialsAvailability();
}

void TranscriptionModelConfigurationContent::scheduleRebuild() {
    // Several requests before the event loop runs end in one rebuild, for example when a toggle
    // both triggers the change notification and asks for a rebuild itself.
    if (rebuildScheduled_) return;
    rebuildScheduled_ = true;
    // The queued call has this as its context, so it is dropped if the widget is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before rebuild(), so a request made during the rebuild queues another one
            // instead of being swallowed.
            rebuildScheduled_ = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

void TranscriptionModelConfigurationContent::rebuild() {
    clearLayout(*column_);
    // clearLayout() has just marked the old banner and status label for deletion; both pointers
    // are reset so that nothing reaches them afterwards. A local provider leaves them null.
    banner_ = nullptr;
    status_ = nullptr;
    builtStructure_ = structure();
    if (const auto* cloud = model_->provider().backend.cloudProvider())
        buildCloud(*cloud);
    else
        buildLocal();
    // The stretch is a layout item like the others, so the next clearLayout() removes it and
    // stretches do not pile up.
    column_->addStretch();
}

void TranscriptionModelConfigurationContent::buildLocal() {
    auto& settingsModel = model_->model();
    // The local controls get no change callback, while the cloud ones get one that calls
    // handleConfigurationChanged().
    column_->addWidget(new TranscriptionProviderLanguagePicker({model_->provider(), settingsModel, nullptr}, locale_));
    if (model_->hasAdditionalControls())
        column_->addWidget(new TranscriptionProviderOptionControls({model_->provider(), settingsModel, std::nullopt, true, false, nullptr}));
    if (model_->provider().supportsRealtime) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(textLabel(localizedText("Transcription.RealtimeTitle"), FontSpec::system(13)), 1);
        auto* toggle = new QCheckBox;
        toggle->setObjectName("realtimeSwitch");
        toggle->setAccessibleName(qText(localizedText("Transcription.RealtimeTitle")));
        // Set before the signal is connected, so showing the current state neither writes it back
        // nor schedules a rebuild.
        toggle->setChecked(model_->isRealtimeEnabled());
        connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
            model_->setRealtimeEnabled(on);
            scheduleRebuild();
        });
        layout->addWidget(toggle);
        column_->addWidget(row);
    }
}

void TranscriptionModelConfigurationContent::buildCloud(const keelbase::CloudTranscriptionProviderDescriptor& cloud) {
    auto& settingsModel = model_->model();
    // Captures only this, so the copies kept by the controls stay valid after this method returns.
    const auto changed = [this] { model_->handleConfigurationChanged(); };
    // The banner exists only if there is a message at build time; otherwise banner_ stays null and
    // the verify button's handler skips it.
    if (const auto message = model_->verificationErrorMessage()) {
        banner_ = new VerificationErrorBanner(keelbase::StructuredErrorPresentation(*message), model_->verificationErrorPopoverBinding());
        column_->addWidget(banner_);
    }
    auto* credentials = new ConfigurationGroupCard;
    credentials->setObjectName("credentialsCard");
    // Made empty and added to the card before refreshStatus() fills it, because showing a label
    // that has no parent would open it as a window of its own.
    status_ = textLabel("", FontSpec::system(10), TextStyle::secondary, true);
    status_->setObjectName("inlineStatus");
    credentials->content().addWidget(status_);
    refreshStatus();
    if (model_->offersReadAgain()) {
        auto* again = new QPushButton(qText(localizedText("Shared.KeychainReadAgainButton")));
        again->setObjectName("readAgainButton");
        connect(again, &QPushButton::clicked, this, [this] { model_->readAgain(); });
        // The stretch after the button keeps it at its natural width on the leading side.
        auto* line = new QHBoxLayout;
        line->addWidget(again);
        line->addStretch();
        credentials->content().addLayout(line);
    }
    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    for (const auto& field : model_->credentialsFields()) fields->addWidget(credentialField(field));
    credentials->content().addLayout(fields);
    credentials->content().addWidget(new TranscriptionCloudModelPickers({model_->provider(), cloud, settingsModel, [this, changed] {
        changed();
        scheduleRebuild();
    }}));
    if (model_->provider().supportsRealtime) {
        auto* checkbox = new QCheckBox("Use live streaming when available");
        checkbox->setObjectName("realtimeCheckbox");
        checkbox->setFont(platform::ui::qFont(FontSpec::system(13)));
        checkbox->setChecked(model_->isRealtimeEnabled());
        connect(checkbox, &QCheckBox::toggled, this, [this](bool on) {
            model_->setRealtimeEnabled(on);
            scheduleRebuild();
        });
        credentials->content().addWidget(checkbox);
    }
    column_->addWidget(credentials);

    // Without a recognition section the credentials card is the whole panel.
    if (!model_->showsRecognitionSection()) return;
    auto* recognition = new ConfigurationGroupCard;
    recognition->setObjectName("recognitionCard");
    recognition->content().setSpacing(int(TranscriptionModelConfigurationContentModel::configurationSectionSpacing));
    if (model_->showsLanguagePicker())
        recognition->content().addWidget(new TranscriptionProviderLanguagePicker({model_->provider(), settingsModel, changed}, locale_));
    if (model_->showsRecognitionOptionControls()) {
        const auto ids = model_->primaryCloudOptionIDs();
        recognition->content().addWidget(new TranscriptionProviderOptionControls(
            {model_->provider(), settingsModel, std::set<std::string>(ids.begin(), ids.end()), model_->showsTranslateToggle(), true, changed}));
    }
    column_->addWidget(recognition);
}

// Only buildCloud() creates the status label, so for a local provider this does nothing. With no
// message the label is hidden, not just emptied, so it takes no room in the card.
void TranscriptionModelConfigurationContent::refreshStatus() {
    if (!status_) return;
    const auto line = model_->inlineStatusMessage();
    status_->setText(qText(line.value_or("")));
    status_->setVisible(line.has_value());
}

QWidget* TranscriptionModelConfigurationContent::credentialField(const TranscriptionModelConfigurationContentModel::CredentialField& field) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // endEditing() is what the entry calls to persist, on Return or on losing focus after no
    // clear. The clear callback copies field, because the reference belongs to the caller's loop
    // and the click comes long after it has ended.
    auto* entry = new CredentialInputField({field.title, field.prompt, field.isSecure, field.text, [this] { model_->endEditing(); },
                                            [this, field] { model_->clear(field); }, field.unavailable});
    entry->setObjectName(qText("credential:" + field.id));
    // The entry carries its caption on top, so aligning both to the bottom puts the button level
    // with the text box and not with the caption.
    row->addWidget(entry, 1, Qt::AlignBottom);
    if (field.showsVerifyButton) {
        QWidget* button = verifyButton();
        button->setContentsMargins(0, 0, 0, 1);
        row->addWidget(button, 0, Qt::AlignBottom);
    }
    return holder;
}

// Draws its content with a layout inside the button instead of the button's own text, so that a
// spinner, a checkmark and a title can stand side by side. All of it is taken from the model once;
// a different look needs a new button.
QWidget* TranscriptionModelConfigurationContent::verifyButton() {
    const auto look = model_->verifyButton();
    auto* button = new QPushButton;
    button->setObjectName("verifyButton");
    // A click leaves the focus in the entry being typed in, so that the entry's editing ends with
    // the click, not with the press: the row is redrawn once the click is done.
    button->setFocusPolicy(Qt::TabFocus);
    // The button has no text and its size hint does not count the inner layout, so its least width
    // and height are given here and below.
    button->setMinimumWidth(88);
    button->setEnabled(look.isEnabled);
    button->setToolTip(qText(look.help));
    // A button without text has nothing to be read out, so the title, or the help text when there
    // is no title, names it.
    button->setAccessibleName(qText(look.title.value_or(look.help)));
    auto* label = new QHBoxLayout(button);
    label->setContentsMargins(8, 0, 8, 0);
    label->setSpacing(6);
    // This stretch and the one after the content share the spare width and keep the content
    // centred.
    label->addStretch();
    if (look.showsSpinner) label->addWidget(spinner());
    if (look.showsCheckmark) {
        auto* check = new SymbolView("checkmark.circle.fill", 13, TextStyle::primary);
        check->setObjectName("verifiedCheck");
        // The colour is asked for at each paint, so the checkmark's green follows a switch between
        // light and dark.
        check->setSymbolColor([](const QWidget& widget) { return systemGreen(widget); });
        label->addWidget(check);
    }
    if (look.title) {
        auto* title = textLabel(*look.title, FontSpec::system(13));
        title->setObjectName("verifyTitle");
        // Lets the press and the hover reach the button beneath the label.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(title);
    }
    label->addStretch();
    button->setMinimumHeight(26);
    connect(button, &QPushButton::clicked, this, [this] {
        model_->handleVerifyButtonPressed();
        // banner_ is read at the click, not captured when the button is made, and may be null.
        if (banner_) banner_->refresh();
    });
    return button;
}

}  // namespace sonatrasettings
