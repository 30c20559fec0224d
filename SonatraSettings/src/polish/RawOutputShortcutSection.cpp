/*
 * Shows the settings row for the raw output shortcut and links its visible capture field to the
 * recorder that listens for keys. Both work on the one ShortcutRecording held by the model. Every
 * gesture or capture passes through apply(), which changes the recording and then refreshes the
 * two, so they don't drift apart.
 */
#include <sonatrasettings/polish/RawOutputShortcutSection.h>

#include "PageControls.h"
#include "ShortcutRecordingControls.h"

#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/SettingsLayout.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sonatrasettings {

RawOutputShortcutSection::RawOutputShortcutSection(SonatraSettingsModelProtocol& model, keyvarn::KeyCaptureEngine::Sources sources,
                                                   QWidget* parent)
    : QWidget(parent), model_(model), recorder_(std::make_unique<keyvarn::HotkeyRecorderMount>(*this, std::move(sources))) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new platform::ui::SettingsSectionGroup("Raw output");
    outer->addWidget(group);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->addWidget(polish::labelBlock(platform::ui::localized("Raw output"), platform::ui::FontSpec::system(13),
                                       platform::ui::localized("When triggered, activates voice recognition and outputs the transcript "
                                                               "directly — no LLM post-processing. Equivalent to selecting “Speech "
                                                               "Recognition: None” on the Siri Remote page."),
                                       platform::ui::FontSpec::system(11)),
                    1);
    // Sets up the field only; the recorder first receives the recording when refresh() runs.
    field_ = new keyvarn::ShortcutCaptureFieldWidget(polish::shortcutCaptureField(model_.recording(), [this](const auto& event) { apply(event); }));
    line->addWidget(field_, 0, Qt::AlignVCenter);
    group->addRow(row);
}

RawOutputShortcutSection::~RawOutputShortcutSection() = default;

keyvarn::KeyCaptureView* RawOutputShortcutSection::captureView() const { return recorder_->captureView(); }

void RawOutputShortcutSection::apply(const std::function<void(ShortcutRecording&)>& event) {
    // The event must run before the refresh, which reads the state the event leaves behind.
    event(model_.recording());
    refresh();
}

void RawOutputShortcutSection::refresh() {
    // The lambda hides the method of the same name, hence this->apply inside it. The callbacks
    // handed out below hold this, so they must not be called after the section is gone.
    const auto apply = [this](const auto& event) { this->apply(event); };
    field_->setField(polish::shortcutCaptureField(model_.recording(), apply));
    recorder_->update(polish::hotkeyRecording(model_.recording(), apply));
}

}  // namespace sonatrasettings
