/*
 * Holds the state and rules of the automation settings page without drawing anything. Stored
 * values are read from the model on demand, and edits pass through store(), which fills in missing
 * defaults before saving. What the page itself remembers is the privacy lock, the shortcut being
 * recorded or awaiting confirmation, and a snapshot of the model as last shown. Changes to the
 * lock and the recording are announced through onChange, while takeModelChange tells the view
 * whether the model differs from that snapshot.
 */
#include <sonatrasettings/automation/AIAutomationSettingsPage.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include "../SonatraSettingsStrings.h"

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/automation/AutomationInstallerCommands.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/KeyvarnStyle.h>
#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/Scheduler.h>
#include <platform/StandardPaths.h>
#include <platform/Workspace.h>

#include <base/Error.h>
#include <base/Text.h>

namespace sonatrasettings {

namespace {

using AutomationPageMethod = keelbase::AIAutomationMethod;

// Waits for the next turn of the main loop, then runs the check unless the page went away or
// was hidden meanwhile.
QCoro::Task<void> afterAppearing(std::weak_ptr<bool> alive, base::CancellationToken token, std::function<void()> check) {
    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned; references could dangle across the wait.
    try {
        auto pause = platform::Scheduler::shared().sleep(platform::Duration(0), token);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        // Cancelling is the normal result of hiding the page, so the task ends quietly.
        co_return;
    }
    // Both tests are needed: alive expires when the page is destroyed, while the token is
    // cancelled when the page is hidden or appears again. The check holds a bare pointer to the
    // page and must not run after either.
    if (!alive.expired() && !token.isCancelled()) check();
}

// These two methods have a dependency status to look up; script automation is treated as ready at
// all times.
bool isToolMethod(AutomationPageMethod method) { return method == AutomationPageMethod::computerUse || method == AutomationPageMethod::browserUse; }

// auto_ shares the computer use prompt, just as it shares that method's section title and rows.
const std::string& builtInPrompt(AutomationPageMethod method) {
    switch (method) {
    case AutomationPageMethod::browserUse: return keelbase::AIAutomationConfiguration::defaultBrowserUsePrompt();
    case AutomationPageMethod::scriptAutomation: return keelbase::AIAutomationConfiguration::defaultScriptAutomationPrompt();
    case AutomationPageMethod::auto_:
    case AutomationPageMethod::computerUse: break;
    }
    return keelbase::AIAutomationConfiguration::defaultComputerUsePrompt();
}

}  // namespace

// The privacy mode is read in the initialiser list, so the first value is set without calling
// onChange. The model, defaults and workspace are held by reference and must outlive the page.
// From then on the observer rereads the mode on the main thread whenever the privacy settings
// change.
AIAutomationSettingsPage::AIAutomationSettingsPage(SonatraSettingsModelProtocol& model,
                                                   std::vector<keelbase::AIModelReference> availableAIModels,
                                                   platform::UserDefaults& defaults, platform::Workspace& workspace,
                                                   std::vector<std::filesystem::path> applicationRoots)
    : model_(model),
      availableAIModels_(std::move(availableAIModels)),
      defaults_(defaults),
      workspace_(workspace),
      applicationRoots_(std::move(applicationRoots)),
      isFullPrivacyModeEnabled_(mirelunestorage::AppPrivacySettings::isFullPrivacyModeEnabled(defaults)) {
    auto& center = base::NotificationCenter::defaultCenter();
    // A weak copy goes into the callback, so a notice delivered after the page is destroyed finds
    // it expired and does not touch the page.
    const std::weak_ptr<bool> alive = alive_;
    privacyObserver_ = base::ObserverRegistration(
        center, center.addObserver(
                    mirelunestorage::mirelunePrivacySettingsChanged,
                    [this, alive](const base::Notification&) {
                        if (!alive.expired()) readPrivacyMode();
                    },
                    base::NotificationCenter::Delivery::mainThread));
}

// Stops a dependency check that is still waiting for its turn.
AIAutomationSettingsPage::~AIAutomationSettingsPage() {
    if (appearance_) appearance_->cancel();
}

std::vector<std::filesystem::path> AIAutomationSettingsPage::defaultApplicationRoots() {
    return {"/Applications", platform::StandardPaths::home() / "Applications"};
}

void AIAutomationSettingsPage::changed() {
    if (onChange) onChange();
}

// Lifecycle and lock

void AIAutomationSettingsPage::appear() {
    // Catches a privacy change before the page is drawn with a stale lock.
    readPrivacyMode();
    // A second appearance without a hide in between would otherwise leave two checks waiting;
    // cancelling the first leaves one.
    if (appearance_) appearance_->cancel();
    appearance_ = base::CancellationToken();
    afterAppearing(alive_, *appearance_, [this] { refreshDependencyStatusesIfNeeded(); });
}

void AIAutomationSettingsPage::disappear() {
    if (appearance_) appearance_->cancel();
    appearance_.reset();
}

// Tells whether the settings or either tool status differ from what was last shown, and takes the
// new state as shown. Asking twice without a change in between gives true and then false, so a
// caller that gets true must redraw. With no snapshot, at first use or after store(), the answer
// is true.
bool AIAutomationSettingsPage::takeModelChange() {
    const auto computerUse = model_.computerUseAutomationStatus();
    const auto browserUse = model_.browserUseAutomationStatus();
    if (shownModel_ && shownModel_->settings == model_.sonatraSettings() && shownModel_->computerUse == computerUse &&
        shownModel_->browserUse == browserUse)
        return false;
    shownModel_ = ShownModel{model_.sonatraSettings(), computerUse, browserUse};
    return true;
}

void AIAutomationSettingsPage::readPrivacyMode() {
    const bool enabled = mirelunestorage::AppPrivacySettings::isFullPrivacyModeEnabled(defaults_);
    // Other privacy settings can raise the same notice; only a real flip of this mode causes a
    // redraw.
    if (enabled == isFullPrivacyModeEnabled_) return;
    isFullPrivacyModeEnabled_ = enabled;
    changed();
}

std::string AIAutomationSettingsPage::fullPrivacyAutomationBannerText() { return localized("Privacy.FullPrivacyAutomationBanner"); }

// Sections

std::string AIAutomationSettingsPage::sectionTitle(Method method) {
    switch (method) {
    case Method::browserUse: return "Browser Use";
    case Method::scriptAutomation: return "Script Automation";
    case Method::auto_:
    case Method::computerUse: break;
    }
    return "Computer Use";
}

// Gives a copy of the stored section. Edits must go through updateSection to reach the model.
keelbase::AIAutomationSectionConfiguration AIAutomationSettingsPage::section(Method method) const {
    return model_.sonatraSettings().automationConfiguration.section(method);
}

// A control may show other than what is stored (a blank prompt is stored as the built-in one), so
// the page's own write is drawn again even where the stored value stays the same.
void AIAutomationSettingsPage::store(keelbase::SonatraSettings settings) {
    // Runs before the model receives the settings, so a blank prompt is already replaced when
    // others read it.
    settings.automationConfiguration.reinsertMissingBuiltInDefaults();
    // The snapshot is dropped before the write, so a change notice that arrives during the call
    // already finds none and leads to a redraw.
    shownModel_.reset();
    model_.setSonatraSettings(settings);
}

// Each edit starts from the model's current settings, so two edits in a row build on each other.
// There is no test for an unchanged value: every call reaches store().
void AIAutomationSettingsPage::updateSection(Method method,
                                             const std::function<void(keelbase::AIAutomationSectionConfiguration&)>& update) {
    auto settings = model_.sonatraSettings();
    settings.automationConfiguration.updateSection(method, update);
    store(std::move(settings));
}

platform::ui::Binding<bool> AIAutomationSettingsPage::enabledBinding(Method method) {
    return {[this, method] { return section(method).isEnabled; },
            [this, method](const bool& enabled) { setAutomationSectionEnabled(method, enabled); }};
}

void AIAutomationSettingsPage::setAutomationSectionEnabled(Method method, bool enabled) {
    auto settings = model_.sonatraSettings();
    // Setting the value it already has writes nothing and keeps the snapshot, unlike
    // updateSection.
    if (settings.automationConfiguration.section(method).isEnabled == enabled) return;
    settings.automationConfiguration.updateSection(method, [enabled](auto& section) { section.isEnabled = enabled; });
    store(std::move(settings));
}

AIAutomationSettingsPage::OptionRowTexts AIAutomationSettingsPage::enabledRowTexts() {
    return {localized("Automation.EnabledTitle"), localized("Automation.EnabledDescription"), "power"};
}

// Every state but ready shows the panel, including unknown, so a tool method starts with the panel
// until a check or a stored status says it is ready.
bool AIAutomationSettingsPage::showsDependencyPanel(Method method) const {
    return isToolMethod(method) && dependencyStatus(method).readiness != Readiness::ready;
}

// While the panel is shown, the method's own options are left out. Browser use that needs setup
// has 2 rows, enabled and panel; once ready it has 5, the enabled row followed by its four
// options.
std::vector<AIAutomationSettingsPage::Row> AIAutomationSettingsPage::automationSection(Method method) const {
    if (showsDependencyPanel(method)) return {Row::enabled, Row::dependencyPanel};
    auto rows = configurableAutomationRows(method);
    rows.insert(rows.begin(), Row::enabled);
    return rows;
}

// Lists the rows below the enabled switch in display order; the widget creates them in the order
// given here.
std::vector<AIAutomationSettingsPage::Row> AIAutomationSettingsPage::configurableAutomationRows(Method method) {
    switch (method) {
    case Method::browserUse: return {Row::modelPicker, Row::shortcut, Row::activateNewTabs, Row::closeTabsAfterRun};
    case Method::scriptAutomation: return {Row::modelPicker, Row::shortcut, Row::promptEditor, Row::confirmation};
    case Method::auto_:
    case Method::computerUse: break;
    }
    return {Row::modelPicker, Row::shortcut};
}

// The dependency panel

AIAutomationSettingsPage::Status AIAutomationSettingsPage::dependencyStatus(Method method) const {
    switch (method) {
    // Scripts need no separate tool, so a ready status is made up on the spot and stamped with the
    // current time.
    case Method::scriptAutomation: {
        auto status = Status::unknown();
        status.readiness = Readiness::ready;
        status.lastCheckedAt = platform::Scheduler::shared().now();
        return status;
    }
    case Method::computerUse:
    case Method::browserUse: {
        const auto live = method == Method::computerUse ? model_.computerUseAutomationStatus() : model_.browserUseAutomationStatus();
        // The live status wins as soon as it says something. If it is still unknown, the stored
        // one stands in: live unknown with stored ready gives ready, while live error with stored
        // ready gives error.
        return live.readiness != Readiness::unknown ? live : section(method).dependencyStatus;
    }
    case Method::auto_: break;
    }
    return Status::unknown();
}

// Asks for a check only where neither the live nor the stored status is known, so showing the page
// again does not repeat checks whose result is already there.
void AIAutomationSettingsPage::refreshDependencyStatusesIfNeeded() {
    for (const auto method : {Method::computerUse, Method::browserUse}) {
        const auto live = method == Method::computerUse ? model_.computerUseAutomationStatus() : model_.browserUseAutomationStatus();
        if (live.readiness == Readiness::unknown && section(method).dependencyStatus.readiness == Readiness::unknown)
            model_.recheckAutomationDependencyStatus(method);
    }
}

// Ready and unknown are both neutral, only an error is red, and the states the user can put right
// are orange.
AIAutomationSettingsPage::BadgeTone AIAutomationSettingsPage::statusTone(Readiness readiness) {
    switch (readiness) {
    case Readiness::unknown:
    case Readiness::ready: return BadgeTone::gray;
    case Readiness::error: return BadgeTone::red;
    case Readiness::notInstalled:
    case Readiness::needsPermissions:
    case Readiness::needsSetup:
    case Readiness::extensionMissing:
    case Readiness::browserDisconnected: break;
    }
    return BadgeTone::orange;
}

std::string AIAutomationSettingsPage::statusTitle(Readiness readiness) {
    switch (readiness) {
    case Readiness::unknown: return "Unknown";
    case Readiness::notInstalled: return "Not Installed";
    case Readiness::needsPermissions: return "Needs Permissions";
    case Readiness::needsSetup: return "Needs Setup";
    case Readiness::extensionMissing: return "Extension Missing";
    case Readiness::browserDisconnected: return "Browser Disconnected";
    case Readiness::ready: return "Ready";
    case Readiness::error: break;
    }
    return "Error";
}

std::string AIAutomationSettingsPage::statusSubtitle(const Status& status, Method method) {
    // An error's own message takes precedence for either method. An error without one falls
    // through to the general text below.
    if (status.readiness == Readiness::error && status.lastError) return *status.lastError;
    // The tool sees and drives this desktop's windows as any program of the session may; what it
    // still lacks, its doctor says.
    if (method != Method::browserUse) return localized("AIAutomation.ComputerUseRequirement");
    switch (status.readiness) {
    case Readiness::notInstalled: return "Install the Open Browser Use CLI, then run setup once.";
    case Readiness::needsSetup: return "Run setup to register the native host and connect Chrome.";
    case Readiness::extensionMissing: return "Install or enable the Chrome extension, then recheck.";
    case Readiness::browserDisconnected: return "Open Google Chrome with the Open Browser Use extension enabled, then recheck.";
    case Readiness::unknown:
    case Readiness::needsPermissions:
    case Readiness::ready:
    case Readiness::error: break;
    }
    return "Requires native host setup and the Chrome extension.";
}

// Offers at most one button. Install comes first wherever a package would be installed for this
// state; otherwise browser use offers its setup, except when only the browser is disconnected,
// where the subtitle asks the user to open it. Nothing means no button is made.
std::optional<std::string> AIAutomationSettingsPage::dependencyActionTitle(Method method, const Status& status) {
    namespace commands = keelbase::AutomationInstallerCommands;
    if (commands::installsPackage(method, status.readiness)) return "Install";
    if (method == Method::browserUse && status.readiness != Readiness::browserDisconnected) return "Open Setup";
    return std::nullopt;
}

std::string AIAutomationSettingsPage::dependencyCommands(Method method, const Status& status) {
    return keelbase::AutomationInstallerCommands::text(method, status.readiness);
}

std::string AIAutomationSettingsPage::recheckTitle() { return localized("Recheck"); }

void AIAutomationSettingsPage::openInstaller(Method method) { model_.openAutomationInstaller(method); }

void AIAutomationSettingsPage::recheck(Method method) {
    model_.recheckAutomationDependencyStatus(method, method == Method::browserUse);
}

// The model picker

std::optional<keelbase::AIModelReference> AIAutomationSettingsPage::selectedModel(Method method) const { return section(method).model; }

// Empty means that no model was chosen for this method; the default model's id is not put in its
// place.
std::string AIAutomationSettingsPage::modelPickerDisplayText(Method method) const {
    const auto model = selectedModel(method);
    return model ? model->id : "";
}

// Unlike the display text, this does fall back to the default prompt model, so an empty choice can
// still have a provider.
std::optional<std::string> AIAutomationSettingsPage::modelPickerProviderID(Method method) const {
    if (const auto model = selectedModel(method)) return model->providerID;
    if (const auto fallback = model_.sonatraSettings().defaultPromptModel) return fallback->providerID;
    return std::nullopt;
}

std::vector<scoutlane::ModelSearchProviderScope> AIAutomationSettingsPage::providerScopes() const {
    return scoutlane::ModelSearchProviderScope::scopes(model_.sonatraSettings().aiProviderConfigurations);
}

std::string AIAutomationSettingsPage::logoProviderID(const std::string& providerReference) const {
    return keelbase::templateProviderID(model_.sonatraSettings().aiProviderConfigurations, providerReference);
}

// Carries the model id alone, without its provider; the write has to work out which provider is
// meant.
platform::ui::Binding<std::optional<std::string>> AIAutomationSettingsPage::selectedModelIDBinding(Method method) {
    return {[this, method]() -> std::optional<std::string> {
                const auto model = selectedModel(method);
                return model ? std::optional(model->id) : std::nullopt;
            },
            [this, method](const std::optional<std::string>& id) { updateSelectedModelID(id, method); }};
}

// No id clears the choice. An id that matches no available model is ignored, and the earlier
// choice stays.
void AIAutomationSettingsPage::updateSelectedModelID(const std::optional<std::string>& modelID, Method method) {
    if (!modelID) {
        updateSelectedModel(std::nullopt, method);
        return;
    }
    const auto current = selectedModel(method);
    const auto fallback = model_.sonatraSettings().defaultPromptModel;
    // The provider of the present choice is preferred, then that of the default prompt model. This
    // matters when several providers offer a model with the same id.
    const auto provider = current ? std::optional(current->providerID) : fallback ? std::optional(fallback->providerID) : std::nullopt;
    if (const auto found = preferredAvailableModel(provider, [&](const auto& model) { return model.id == *modelID; }))
        updateSelectedModel(found, method);
}

void AIAutomationSettingsPage::updateSelectedModel(const std::optional<keelbase::AIModelReference>& model, Method method) {
    updateSection(method, [&model](auto& section) { section.model = model; });
}

// A match from the preferred provider wins, else the first match in list order. With x from A and
// x from B listed in that order, preferring B gives B's x, and preferring C gives A's x. With no
// preference the first match is returned at once.
std::optional<keelbase::AIModelReference> AIAutomationSettingsPage::preferredAvailableModel(
    const std::optional<std::string>& preferredProviderID, const std::function<bool(const keelbase::AIModelReference&)>& test) const {
    std::optional<keelbase::AIModelReference> first;
    for (const auto& model : availableAIModels_) {
        if (!test(model)) continue;
        if (!preferredProviderID || model.providerID == *preferredProviderID) return model;
        if (!first) first = model;
    }
    return first;
}

// The shortcut recording

keyvarn::ShortcutCaptureField AIAutomationSettingsPage::shortcutField(Method method) {
    // Describes the field as it stands now, so it has to be asked for again after each change.
    // Title and reset apart, a method's field is idle, recording or awaiting confirmation,
    // depending on which of the two method markers names it.
    keyvarn::ShortcutCaptureField field;
    field.title = "";
    // While a captured shortcut awaits confirmation the field shows it in place of the stored one,
    // which is still in force.
    field.hotkey = pendingShortcutMethod_ == method ? pendingCapturedShortcut_ : section(method).shortcut;
    field.isRecording = recordingMethod_ == method;
    field.isPendingConfirmation = pendingShortcutMethod_ == method;
    field.distinguishModifierSides = true;
    field.controlWidth = automationSettingsControlWidth;
    field.assignShortcutTitle = "Assign Shortcut";
    const std::weak_ptr<bool> alive = alive_;
    // The field's widget can be destroyed after the page, so each callback first tests that the
    // page still exists before using its pointer to it.
    const auto guarded = [alive](std::function<void()> action) {
        return [alive, action = std::move(action)] {
            if (!alive.expired()) action();
        };
    };
    field.onFocus = guarded([this, method] { focusShortcut(method); });
    field.onReset = guarded([this, method] { resetShortcut(method); });
    field.onCancelPending = guarded([this] { cancelPendingShortcut(); });
    field.onConfirmPending = guarded([this, method] { confirmPendingShortcut(method); });
    return field;
}

// Writing true does nothing, because it does not say which method should record; focusShortcut
// starts a recording. Writing false after a capture also does nothing, as recordingMethod_ is
// already empty, so the shortcut awaiting confirmation survives it.
platform::ui::Binding<bool> AIAutomationSettingsPage::isRecordingBinding() {
    return {[this] { return recordingMethod_.has_value(); },
            [this](const bool& recording) {
                if (recording || !recordingMethod_) return;
                recordingMethod_.reset();
                changed();
            }};
}

// Clears all three recording fields before the single change notice, so a redraw never sees half
// of them reset.
void AIAutomationSettingsPage::clearRecording() {
    recordingMethod_.reset();
    pendingShortcutMethod_.reset();
    pendingCapturedShortcut_.reset();
    changed();
}

// Recording is shared by the whole page: starting it for one method drops a shortcut still
// awaiting confirmation for another.
void AIAutomationSettingsPage::focusShortcut(Method method) {
    pendingCapturedShortcut_.reset();
    pendingShortcutMethod_.reset();
    recordingMethod_ = method;
    changed();
}

// Moves the method from recording to awaiting confirmation; nothing is stored yet. A key that
// arrives when no method records is ignored.
void AIAutomationSettingsPage::captureShortcut(const keyvarn::ShortcutKey& shortcut) {
    if (!recordingMethod_) return;
    pendingCapturedShortcut_ = shortcut;
    // The method must be copied before recordingMethod_ is cleared in the next step, or the
    // shortcut would belong to no method.
    pendingShortcutMethod_ = recordingMethod_;
    recordingMethod_.reset();
    changed();
}

void AIAutomationSettingsPage::cancelCapture() { clearRecording(); }

// Stores the captured shortcut, if there is one, and returns the field to idle in either case.
void AIAutomationSettingsPage::confirmPendingShortcut(Method method) {
    if (pendingCapturedShortcut_) {
        const auto shortcut = *pendingCapturedShortcut_;
        updateSection(method, [&shortcut](auto& section) { section.shortcut = shortcut; });
    }
    clearRecording();
}

void AIAutomationSettingsPage::cancelPendingShortcut() { clearRecording(); }

// Removes the stored shortcut only; a recording or a shortcut awaiting confirmation is left as it
// is.
void AIAutomationSettingsPage::resetShortcut(Method method) {
    updateSection(method, [](auto& section) { section.shortcut.reset(); });
}

// The prompt editor and the switch rows

std::string AIAutomationSettingsPage::promptText(Method method) const { return section(method).promptText; }

// Blank text is allowed here: store() puts the built-in prompt in its place.
void AIAutomationSettingsPage::setPromptText(Method method, const std::string& text) {
    updateSection(method, [&text](auto& section) { section.promptText = text; });
}

void AIAutomationSettingsPage::restoreDefaultPrompt(Method method) { setPromptText(method, builtInPrompt(method)); }

// An empty description tells the row builder to leave out the second label. The dependency panel
// builds its own texts and gets an empty value here.
AIAutomationSettingsPage::OptionRowTexts AIAutomationSettingsPage::rowTexts(Row row) {
    switch (row) {
    case Row::enabled: return enabledRowTexts();
    case Row::modelPicker: return {localized("LLM Model"), localized("Leave empty to use Prompt Default Model."), "cpu"};
    case Row::shortcut: return {localized("Shortcut"), "", "keyboard"};
    case Row::promptEditor: return {localized("Prompt"), "", "text.alignleft"};
    case Row::confirmation:
        return {"Confirmation",
                "Show the confirmation overlay before this method executes. Low-confidence voice input still asks for confirmation.",
                "checkmark.shield"};
    case Row::activateNewTabs:
        return {"Activate New Tabs", "Bring Browser Use-created Chrome tabs to the front during execution.", "rectangle.stack.badge.play"};
    case Row::closeTabsAfterRun: return {"Close Tabs After Run", "Close Browser Use-managed tabs when execution finishes.", "xmark.square"};
    case Row::dependencyPanel: break;
    }
    return {};
}

namespace {

// Binds one switch of a method's section by a pointer to member. The page is held by reference, so
// the binding must not outlive it.
template <class Field>
platform::ui::Binding<bool> sectionSwitch(AIAutomationSettingsPage& page, AutomationPageMethod method, Field field) {
    return {[&page, method, field] { return page.section(method).*field; },
            [&page, method, field](const bool& value) { page.updateSection(method, [&](auto& section) { section.*field = value; }); }};
}

}  // namespace

platform::ui::Binding<bool> AIAutomationSettingsPage::confirmationBinding(Method method) {
    return sectionSwitch(*this, method, &keelbase::AIAutomationSectionConfiguration::requiresConfirmation);
}

// Takes no method, since the tab options are shown for browser use only.
platform::ui::Binding<bool> AIAutomationSettingsPage::browserUseActivateNewTabsBinding() {
    return sectionSwitch(*this, Method::browserUse, &keelbase::AIAutomationSectionConfiguration::activatesNewBrowserTabs);
}

platform::ui::Binding<bool> AIAutomationSettingsPage::browserUseCloseTabsOnFinishBinding() {
    return sectionSwitch(*this, Method::browserUse, &keelbase::AIAutomationSectionConfiguration::closesBrowserTabsOnFinish);
}

}  // namespace sonatrasettings
