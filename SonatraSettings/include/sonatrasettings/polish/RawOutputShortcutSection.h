#pragma once

#include <sonatrasettings/polish/RawOutputShortcutSectionModel.h>

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QWidget>

#include <memory>

namespace keyvarn {
class HotkeyRecorderMount;
class KeyCaptureView;
class ShortcutCaptureFieldWidget;
}  // namespace keyvarn

namespace sonatrasettings {

// The "Raw output" group of the polish page: the title and description, the shortcut control
// over the stored rawOutputShortcut and, only while recording, the invisible recorder. A new
// section starts idle. refresh() shows the stored shortcut again. Main thread.
class RawOutputShortcutSection final : public QWidget {
    Q_OBJECT

public:
    RawOutputShortcutSection(SonatraSettingsModelProtocol& model, keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent = nullptr);
    ~RawOutputShortcutSection() override;

    const RawOutputShortcutSectionModel& sectionModel() const { return model_; }
    keyvarn::ShortcutCaptureFieldWidget* shortcutField() const { return field_; }
    // The recorder's key view while recording, else null.
    keyvarn::KeyCaptureView* captureView() const;
    void refresh();

private:
    void apply(const std::function<void(ShortcutRecording&)>& event);

    RawOutputShortcutSectionModel model_;
    keyvarn::ShortcutCaptureFieldWidget* field_ = nullptr;
    std::unique_ptr<keyvarn::HotkeyRecorderMount> recorder_;
};

}  // namespace sonatrasettings
