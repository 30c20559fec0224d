#include <sonatrasettings/polish/PromptEditSubPageModel.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include <platform/ui/Appearance.h>

#include <base/Error.h>
#include <base/Text.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keelbase::TranscriptionPrompt;

std::string demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // An error thrown with a nested cause is the library's wrapper around the error's own type.
    constexpr std::string_view wrapper = "std::_Nested_exception<";
    if (text.starts_with(wrapper) && text.ends_with('>')) text = text.substr(wrapper.size(), text.size() - wrapper.size() - 1);
    return text;
}

// The text of every cause nested in `error`, outermost first, each on a line of its own.
void appendCauses(const std::exception& error, std::string& details) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        details += "\n";
        details += cause.what();
        appendCauses(cause, details);
    } catch (...) {
        details += "\nunknown error";
    }
}

}  // namespace

PromptTestError promptTestError(const std::exception& error) {
    std::string details = demangledName(typeid(error));
    if (const auto* known = dynamic_cast<const base::Error*>(&error))
        details += " (domain " + known->domain() + ", code " + std::to_string(known->code()) + ")";
    details += "\n";
    details += error.what();
    appendCauses(error, details);
    return {error.what(), details};
}

PromptEditSubPageModel::PromptEditSubPageModel(SonatraSettingsModelProtocol& model, TranscriptionPrompt prompt, bool isNew,
                                               std::vector<AIModelReference> availableAIModels, Callbacks callbacks,
                                               QObject* parent)
    : QObject(parent),
      model_(model),
      initialPrompt_(prompt),
      isNew_(isNew),
      availableAIModels_(std::move(availableAIModels)),
      callbacks_(std::move(callbacks)),
      editedPrompt_(std::move(prompt)),
      shortcut_({[this] { return editedPrompt_.keyboardShortcut; },
                 [this](const std::optional<keyvarn::ShortcutKey>& shortcut) { editedPrompt_.keyboardShortcut = shortcut; }}) {}

std::string PromptEditSubPageModel::title() const { return isNew_ ? platform::ui::localized("New Prompt") : editedPrompt_.displayName; }

void PromptEditSubPageModel::setDisplayName(const std::string& name) {
    edit([&](auto& prompt) { prompt.displayName = name; });
}

void PromptEditSubPageModel::setBody(const std::string& body) {
    edit([&](auto& prompt) { prompt.body = body; });
}

void PromptEditSubPageModel::setEnableMultipleChoices(bool enabled) {
    edit([&](auto& prompt) { prompt.enableMultipleChoices = enabled; });
}

std::vector<PromptModelOverrideEntry> PromptEditSubPageModel::modelOverrideEntries() const {
    std::vector<PromptModelOverrideEntry> entries{{std::nullopt, platform::ui::localized("Default")}};
    for (const auto& model : availableAIModels_)
        entries.push_back({model, platform::ui::localized("%@ (%@)", {model.displayName, providerName(model.providerID)})});
    return entries;
}

std::optional<AIModelReference> PromptEditSubPageModel::selectedModelOverride() const {
    if (!editedPrompt_.providerOverrideID || !editedPrompt_.modelOverrideID) return std::nullopt;
    for (const auto& model : availableAIModels_)
        if (model.id == *editedPrompt_.modelOverrideID && model.providerID == *editedPrompt_.providerOverrideID) return model;
    return std::nullopt;
}

void PromptEditSubPageModel::selectModelOverride(const std::optional<AIModelReference>& model) {
    edit([&](auto& prompt) {
        prompt.providerOverrideID = model ? std::optional(model->providerID) : std::nullopt;
        prompt.modelOverrideID = model ? std::optional(model->id) : std::nullopt;
    });
}

void PromptEditSubPageModel::onShortcutEvent(const std::function<void(ShortcutRecording&)>& event) {
    event(shortcut_);
    Q_EMIT changed();
}

void PromptEditSubPageModel::handleBackPress() {
    if (!hasUnsavedChanges()) {
        callbacks_.onCancel();
        return;
    }
    showDiscardConfirmation_ = true;
    Q_EMIT changed();
}

void PromptEditSubPageModel::discard() {
    closeDiscardConfirmation();
    callbacks_.onCancel();
}

void PromptEditSubPageModel::closeDiscardConfirmation() {
    showDiscardConfirmation_ = false;
    Q_EMIT changed();
}

void PromptEditSubPageModel::save() {
    if (hasUnsavedChanges()) callbacks_.onSave(editedPrompt_);
}

void PromptEditSubPageModel::requestDelete() {
    deletePromptTarget_ = editedPrompt_;
    Q_EMIT changed();
}

std::string PromptEditSubPageModel::deleteMessage() const {
    if (!deletePromptTarget_) return {};
    return platform::ui::localized("Are you sure you want to delete '%@'?", {deletePromptTarget_->displayName});
}

void PromptEditSubPageModel::confirmDelete() {
    const auto target = std::exchange(deletePromptTarget_, std::nullopt);
    Q_EMIT changed();
    if (target) callbacks_.onDelete(*target);
}

void PromptEditSubPageModel::closeDeleteConfirmation() {
    deletePromptTarget_.reset();
    Q_EMIT changed();
}

void PromptEditSubPageModel::setTestInput(const std::string& input) {
    testInput_ = input;
    Q_EMIT changed();
}

bool PromptEditSubPageModel::canRunTest() const { return !isTesting_ && !base::trimmed(testInput_).empty(); }

void PromptEditSubPageModel::toggleErrorDetails() {
    showErrorDetails_ = !showErrorDetails_;
    Q_EMIT changed();
}

void PromptEditSubPageModel::runTest() {
    isTesting_ = true;
    testResult_.reset();
    testError_.reset();
    showErrorDetails_ = false;
    Q_EMIT changed();
    testRun(QPointer(this), &model_, editedPrompt_, testInput_);
}

QCoro::Task<void> PromptEditSubPageModel::testRun(QPointer<PromptEditSubPageModel> page, SonatraSettingsModelProtocol* model,
                                                  TranscriptionPrompt prompt, std::string input) {
    std::optional<TestResultType> result;
    std::optional<PromptTestError> error;
    try {
        auto testing = model->testPrompt(std::move(prompt), input);
        const auto answer = co_await std::move(testing);
        // Against the input that was sent: the field stays editable during the run.
        result = classifyOutput(answer, input);
    } catch (const std::exception& thrown) {
        error = promptTestError(thrown);
    }
    if (page) page->finishTest(std::move(result), std::move(error));
}

void PromptEditSubPageModel::finishTest(std::optional<TestResultType> result, std::optional<PromptTestError> error) {
    testResult_ = std::move(result);
    testError_ = std::move(error);
    isTesting_ = false;
    Q_EMIT changed();
}

std::string PromptEditSubPageModel::providerName(const std::string& providerID) const {
    const auto& configurations = model_.sonatraSettings().aiProviderConfigurations;
    if (const auto configuration = keelbase::configuration(configurations, providerID); configuration && configuration->displayNameOverride)
        return *configuration->displayNameOverride;
    const auto templateID = keelbase::templateProviderID(configurations, providerID);
    for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors())
        if (descriptor.id == templateID) return descriptor.displayName;
    return providerID;
}

void PromptEditSubPageModel::edit(const std::function<void(TranscriptionPrompt&)>& change) {
    change(editedPrompt_);
    Q_EMIT changed();
}

}  // namespace sonatrasettings
