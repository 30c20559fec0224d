#pragma once

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/polish/PromptTestOutput.h>
#include <sonatrasettings/polish/ShortcutRecording.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/providers/AIModelReference.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// One entry of the model override menu: none for "Default".
struct PromptModelOverrideEntry {
    std::optional<keelbase::AIModelReference> model;
    std::string label;
    friend bool operator==(const PromptModelOverrideEntry&, const PromptModelOverrideEntry&) = default;
};

// A failed test run as the editor shows it: the error's text, and for the details its type,
// domain and code, its text and the text of each nested cause, one per line.
struct PromptTestError {
    std::string message;
    std::string details;
    friend bool operator==(const PromptTestError&, const PromptTestError&) = default;
};

// The prompt editor without widgets: a working copy of one prompt that nothing stores until
// Save hands it to the caller, the model override menu, the shortcut recording, the discard and
// delete confirmations and the test run. It never closes itself: the callbacks do. changed()
// follows every change of its state. Main thread.
class PromptEditSubPageModel final : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const keelbase::TranscriptionPrompt&)> onSave;
        std::function<void()> onCancel;
        std::function<void(const keelbase::TranscriptionPrompt&)> onDelete;
    };

    PromptEditSubPageModel(SonatraSettingsModelProtocol& model, keelbase::TranscriptionPrompt prompt, bool isNew,
                           std::vector<keelbase::AIModelReference> availableAIModels, Callbacks callbacks,
                           QObject* parent = nullptr);

    const keelbase::TranscriptionPrompt& initialPrompt() const { return initialPrompt_; }
    const keelbase::TranscriptionPrompt& editedPrompt() const { return editedPrompt_; }
    bool isNew() const { return isNew_; }
    bool hasUnsavedChanges() const { return editedPrompt_ != initialPrompt_; }
    // "New Prompt" for a new prompt, else the name as typed, shown verbatim.
    std::string title() const;
    bool showsDeleteRow() const { return !isNew_ && !editedPrompt_.isBuiltIn; }

    void setDisplayName(const std::string& name);
    void setBody(const std::string& body);
    void setEnableMultipleChoices(bool enabled);

    // "Default", then one entry per available model labelled "name (provider)".
    std::vector<PromptModelOverrideEntry> modelOverrideEntries() const;
    // The available model both override ids name; none shows "Default".
    std::optional<keelbase::AIModelReference> selectedModelOverride() const;
    void selectModelOverride(const std::optional<keelbase::AIModelReference>& model);

    ShortcutRecording& shortcutRecording() { return shortcut_; }
    const ShortcutRecording& shortcutRecording() const { return shortcut_; }
    // Shortcut events go through here so that changed() follows them.
    void onShortcutEvent(const std::function<void(ShortcutRecording&)>& event);

    // Back asks first when there are unsaved changes.
    void handleBackPress();
    bool showDiscardConfirmation() const { return showDiscardConfirmation_; }
    void discard();
    void closeDiscardConfirmation();
    void save();

    void requestDelete();
    const std::optional<keelbase::TranscriptionPrompt>& deletePromptTarget() const { return deletePromptTarget_; }
    // "Are you sure you want to delete '<name>'?" while a target is set, else empty.
    std::string deleteMessage() const;
    void confirmDelete();
    void closeDeleteConfirmation();

    // The test run.
    const std::string& testInput() const { return testInput_; }
    void setTestInput(const std::string& input);
    bool canRunTest() const;
    bool isTesting() const { return isTesting_; }
    const std::optional<TestResultType>& testResult() const { return testResult_; }
    const std::optional<PromptTestError>& testError() const { return testError_; }
    bool showErrorDetails() const { return showErrorDetails_; }
    void toggleErrorDetails();
    // Runs the working copy on the input; the answer is classified against the input sent. An
    // answer that arrives after this model is gone is dropped.
    void runTest();

Q_SIGNALS:
    void changed();

private:
    std::string providerName(const std::string& providerID) const;
    void edit(const std::function<void(keelbase::TranscriptionPrompt&)>& change);
    void finishTest(std::optional<TestResultType> result, std::optional<PromptTestError> error);
    static QCoro::Task<void> testRun(QPointer<PromptEditSubPageModel> page, SonatraSettingsModelProtocol* model,
                                     keelbase::TranscriptionPrompt prompt, std::string input);

    SonatraSettingsModelProtocol& model_;
    const keelbase::TranscriptionPrompt initialPrompt_;
    const bool isNew_;
    const std::vector<keelbase::AIModelReference> availableAIModels_;
    Callbacks callbacks_;
    keelbase::TranscriptionPrompt editedPrompt_;
    ShortcutRecording shortcut_;
    bool showDiscardConfirmation_ = false;
    std::optional<keelbase::TranscriptionPrompt> deletePromptTarget_;
    std::string testInput_;
    bool isTesting_ = false;
    std::optional<TestResultType> testResult_;
    std::optional<PromptTestError> testError_;
    bool showErrorDetails_ = false;
};

// The error's details: its type name, domain and code, its text, then the text of each nested
// cause, one per line.
PromptTestError promptTestError(const std::exception& error);

}  // namespace sonatrasettings
