#pragma once

#include <sonatrasettings/polish/PromptEditSubPageModel.h>

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace keyvarn {
class HotkeyRecorderMount;
class KeyCaptureView;
class ShortcutCaptureFieldWidget;
}  // namespace keyvarn

namespace platform::ui {
class GlassButton;
}

namespace sonatrasettings {

class PromptTestResultView;

// The prompt editor over its PromptEditSubPageModel: a header row with Back at the leading end,
// the title and Save at the trailing end; the "Prompt Settings" group (name, prompt text of 8
// to 12 lines, model override menu, shortcut control, multiple-choice switch), the "Testing"
// group and, for a saved prompt that is not built in, the delete row. The discard and delete
// confirmations are window-modal message boxes shown while the model asks for them; every way
// of closing one tells the model. The shortcut recorder is mounted only while recording.
// Controls write on user input only and refresh from the model with signals blocked. Main thread.
class PromptEditSubPage final : public QWidget {
    Q_OBJECT

public:
    PromptEditSubPage(SonatraSettingsModelProtocol& model, keelbase::TranscriptionPrompt prompt, bool isNew,
                      std::vector<keelbase::AIModelReference> availableAIModels, PromptEditSubPageModel::Callbacks callbacks,
                      keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent = nullptr);
    ~PromptEditSubPage() override;

    PromptEditSubPageModel& editor() const { return *editor_; }

    // The parts, for tests and for people driving it.
    QAbstractButton* backButton() const;
    QAbstractButton* saveButton() const;
    QLabel* titleLabel() const { return title_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* bodyField() const { return body_; }
    QComboBox* modelOverrideMenu() const { return override_; }
    keyvarn::ShortcutCaptureFieldWidget* shortcutField() const { return shortcut_; }
    keyvarn::KeyCaptureView* captureView() const;
    QAbstractButton* multipleChoiceSwitch() const { return multipleChoice_; }
    QPlainTextEdit* testInputField() const { return testInput_; }
    QPushButton* testButton() const { return test_; }
    QProgressBar* progress() const { return progress_; }
    PromptTestResultView* resultView() const { return result_; }
    // Null for new and built-in prompts.
    QPushButton* deleteButton() const { return delete_; }
    QMessageBox* discardAlert() const;
    QMessageBox* deleteAlert() const;

private:
    QWidget* header();
    QWidget* settingsRows();
    QWidget* testingArea();
    void refresh();
    void refreshSaveButton();
    void refreshAlerts();
    void applyShortcutEvent(const std::function<void(ShortcutRecording&)>& event);

    PromptEditSubPageModel* editor_;
    std::unique_ptr<keyvarn::HotkeyRecorderMount> recorder_;
    std::vector<PromptModelOverrideEntry> overrideEntries_;
    QWidget* headerRow_ = nullptr;
    platform::ui::GlassButton* back_ = nullptr;
    platform::ui::GlassButton* save_ = nullptr;
    QLabel* title_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    QComboBox* override_ = nullptr;
    keyvarn::ShortcutCaptureFieldWidget* shortcut_ = nullptr;
    QAbstractButton* multipleChoice_ = nullptr;
    QPlainTextEdit* testInput_ = nullptr;
    QPushButton* test_ = nullptr;
    QProgressBar* progress_ = nullptr;
    PromptTestResultView* result_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPointer<QMessageBox> discardAlert_;
    QPointer<QMessageBox> deleteAlert_;
};

}  // namespace sonatrasettings
