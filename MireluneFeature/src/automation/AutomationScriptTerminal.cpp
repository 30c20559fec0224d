#include <mirelunefeature/automation/DashboardAutomation.h>

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/GhosttyTerminalView.h>

#include "dashboard/DashboardTasks.h"

#include <keelbase/automation/AutomationScriptDecoder.h>
#include <mireluneoverlays/TerminalCompletionOverlayPanel.h>
#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/process/AutomationDirectory.h>

#include <base/Error.h>
#include <platform/Scheduler.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mirelunefeature {

namespace {

namespace fs = std::filesystem;

constexpr platform::Duration terminalPollInterval{0.2};

base::Error scriptFileError(const fs::path& file, int error) {
    return base::Error("MireluneFeature", 2, "The automation script could not be written to " + file.string() + ": " + std::strerror(error));
}

// The run's script file, removed however the run ends: finished, cancelled or dropped.
struct RunScriptFile {
    std::optional<fs::path> path;
    ~RunScriptFile() {
        std::error_code ignored;
        if (path) fs::remove(*path, ignored);
    }
};

// Runs the command under the login shell in `session` until the shell has ended; a cancel is
// noticed at the next poll (the cancel itself closes the terminal, which ends the shell).
QCoro::Task<keelbase::AutomationExecutionResult> runInEmbeddedTerminal(platform::Scheduler& clock,
                                                                      std::shared_ptr<GhosttyTerminalSession> session, std::string shell,
                                                                      std::string command, std::optional<fs::path> scriptFile,
                                                                      std::string title, base::UUID requestID, DashboardTask task) {
    const RunScriptFile script{scriptFile};
    std::optional<std::map<std::string, std::string>> environment;
    if (scriptFile) environment = std::map<std::string, std::string>{{"SCRIPT", scriptFile->string()}};
    // "-l" rather than "--login": every shell a user may have takes it, dash included.
    session->start(shell, {shell, "-l", "-c", command}, environment);
    while (session->isChildRunning()) {
        try {
            auto pause = clock.sleep(terminalPollInterval);
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
        }
        if (task.isCancelled()) throw base::CancellationError();
    }
    keelbase::AutomationExecutionResult result;
    result.executionID = requestID;
    result.method = keelbase::AIAutomationMethod::scriptAutomation;
    result.exitCode = session->exitCode().value_or(-1);
    result.stdout = session->copyableText();
    result.title = std::move(title);
    co_return result;
}

class GhosttyTerminalOverlayProvider final : public mireluneoverlays::VoiceCaptureOverlayTerminalViewProvider {
public:
    explicit GhosttyTerminalOverlayProvider(MireluneDashboardModel& model) : model_(&model) {}

    QWidget* makeTerminalView(double fontSize) override {
        GhosttyTerminalSession* session = model_ ? model_->activeGhosttyTerminalSession().get() : nullptr;
        return new GhosttyTerminalView(session, fontSize);
    }

private:
    QPointer<MireluneDashboardModel> model_;
};

}  // namespace

fs::path DashboardAutomation::writeAutomationScriptFile(std::string_view script, const base::UUID& executionID) {
    const fs::path file = sonatra::automationDirectory() / (executionID.uuidString() + ".sh");
    // Made new, never through a link, and the user's alone whatever the umask.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (descriptor < 0) throw scriptFileError(file, errno);
    int failure = ::fchmod(descriptor, 0700) == 0 ? 0 : errno;
    for (std::size_t written = 0; failure == 0 && written < script.size();) {
        const ssize_t count = ::write(descriptor, script.data() + written, script.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) failure = errno;
        else written += std::size_t(count);
    }
    if (::close(descriptor) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        ::unlink(file.c_str());
        throw scriptFileError(file, failure);
    }
    return file;
}

std::string DashboardAutomation::defaultShellPath() {
    if (const char* shell = std::getenv("SHELL"); shell && *shell) return shell;
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_shell && *account->pw_shell) return account->pw_shell;
    return "/bin/zsh";
}

DashboardAutomation::RunClosure DashboardAutomation::prepareEmbeddedRun(const Proposal& proposal, const DashboardTask& task) {
    const std::optional<keelbase::AutomationScriptProposal> script =
        keelbase::AutomationScriptDecoder::runnableProposal(proposal.proposedInstruction, false);
    if (!script) throw sonatra::AutomationClientError::unsupportedProposal("Script Automation did not produce an executable command.");
    // The command reaches the file through $SCRIPT in its environment; no path text is ever
    // put into the command, where a blank or a quote would change what runs.
    std::optional<fs::path> scriptFile;
    if (script->script && !script->script->empty()) scriptFile = writeAutomationScriptFile(*script->script, proposal.requestID);

    auto session = std::make_shared<GhosttyTerminalSession>();
    closeTerminalSession();
    model_.set_activeGhosttyTerminalSession(session);
    model_.set_sonatraAutomationCommandText(script->command);
    model_.set_sonatraAutomationScriptText(script->script);
    return [clock = model_.environment().scheduler, session, shell = defaultShellPath(), command = script->command, scriptFile,
            title = script->title, requestID = proposal.requestID, task] {
        return runInEmbeddedTerminal(*clock, session, shell, command, scriptFile, title, requestID, task);
    };
}

void DashboardAutomation::showTerminalCompletionOverlay(const std::string& title, const TerminalWindowRef& terminalWindow) {
    closeTerminalCompletionPanel();
    const std::vector<platform::ui::Screen> screens = model_.currentScreens();
    std::optional<platform::ui::Screen> screen = OverlayScreenTargeting::focusedScreen(model_.overlayScreenSources());
    if (!screen && !screens.empty()) screen = screens.front();
    if (!screen) return;
    const double primaryHeight = screens.empty() ? screen->frame.size.height : screens.front().frame.size.height;

    std::shared_ptr<platform::ui::WindowPort> window = clients_.makeCompletionWindow();
    // The panel calls this from its own view; it goes once that call has returned.
    auto onClose = [self = QPointer<MireluneDashboardModel>(&model_), window] {
        if (!self) return;
        dashboard::later(*self, [window](MireluneDashboardModel& model) {
            if (!model.terminalCompletionPanel() || model.terminalCompletionPanel()->window != window) return;
            window->orderOut();
            model.set_terminalCompletionPanel(std::nullopt);
        });
    };
    auto panel = std::make_shared<mireluneoverlays::TerminalCompletionOverlayPanel>(title, terminalWindow, *screen, std::move(onClose), window,
                                                                                   model_.environment().accessibility, primaryHeight);
    model_.set_terminalCompletionPanel(dashboard::ScreenPanel<mireluneoverlays::TerminalCompletionOverlayPanel>{window, panel});
    panel->positionOnTerminalWindow();
    panel->retryPositioning(platform::Duration{0.4});
    window->orderFrontRegardless();
}

std::shared_ptr<mireluneoverlays::VoiceCaptureOverlayTerminalViewProvider> makeGhosttyTerminalOverlayProvider(MireluneDashboardModel& model) {
    return std::make_shared<GhosttyTerminalOverlayProvider>(model);
}

}  // namespace mirelunefeature
