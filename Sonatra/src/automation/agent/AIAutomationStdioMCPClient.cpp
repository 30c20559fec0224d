#include <sonatra/automation/agent/AIAutomationStdioMCPClient.h>

#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>
#include <sonatra/automation/agent/MCPClientError.h>
#include <sonatra/automation/agent/MCPWire.h>
#include <sonatra/automation/process/RunLauncher.h>
#include <sonatra/runtime/SecretRedactor.h>

#include "runtime/OnQueue.h"

#include <platform/ChildProcess.h>
#include <platform/Scheduler.h>

#include <base/JsonCoding.h>
#include <base/Utf8.h>

#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>

#include <unistd.h>

namespace sonatra {
namespace {

// Screenshots come base64-encoded in one line; nothing a tool sends comes near this.
constexpr std::size_t largestLine = 64 * 1024 * 1024;

// The exchange's result, unless the server has not answered within `limit`: a server that never
// answers, or answers only with other ids, would hold the exchange until the user cancels. It is
// then ended, which ends the read that waits for it, and `late` is thrown instead of what the
// end made of that read.
template <typename Result>
QCoro::Task<Result> answeredWithin(platform::Duration limit, std::shared_ptr<platform::ChildProcess> process, QCoro::Task<Result> exchange,
                                   MCPClientError late) {
    auto unanswered = std::make_shared<std::atomic<bool>>(false);
    const platform::TimerHandle timer = platform::Scheduler::shared().after(limit, [unanswered, process = std::move(process)] {
        *unanswered = true;
        AIAutomationMCPProcessRegistry::terminate(process);
    });
    std::exception_ptr failure;
    try {
        Result result = co_await std::move(exchange);
        timer.cancel();
        if (!*unanswered) co_return result;
    } catch (...) {
        timer.cancel();
        failure = std::current_exception();
    }
    if (*unanswered) throw late;
    std::rethrow_exception(failure);
}

}  // namespace

AIAutomationStdioMCPClient::AIAutomationStdioMCPClient(base::UUID executionID, const std::string& executablePath,
                                                       const std::vector<std::string>& arguments,
                                                       std::optional<std::map<std::string, std::string>> environment)
    : executionID_(executionID) {
    platform::ChildProcess::Handlers handlers{
        .output = [buffer = stderrBuffer_](platform::ChildProcess::Stream, std::string_view bytes) { buffer->append(bytes); },
        .exit = [buffer = stderrBuffer_](int) { buffer->finish(); }};
    process_ = RunLauncher::start({.path = executablePath,
                                   .arguments = arguments,
                                   .environment = std::move(environment),
                                   .input = platform::ChildProcess::Input::pipe,
                                   .captureStandardOutput = false},
                                  std::move(handlers));
    AIAutomationMCPProcessRegistry::store(executionID_, process_);
}

AIAutomationStdioMCPClient::~AIAutomationStdioMCPClient() {
    if (!closeRequested_) {
        // Ended as a cancel would, so that the close below never waits behind an unanswered request.
        AIAutomationMCPProcessRegistry::remove(executionID_);
        AIAutomationMCPProcessRegistry::terminate(process_);
    }
    close();
}

QCoro::Task<MCPServerHandshake> AIAutomationStdioMCPClient::initialize() {
    auto exchange = handshakeOnQueue();
    auto answered = answeredWithin(handshakeTimeLimit, process_, std::move(exchange), MCPClientError::timedOut());
    co_return co_await std::move(answered);
}

QCoro::Task<MCPServerHandshake> AIAutomationStdioMCPClient::handshakeOnQueue() {
    auto queued = onQueue(queue_, [this] {
        const base::Json initialized = request("initialize", {{"protocolVersion", "2025-03-26"},
                                                              {"clientInfo", {{"name", "Mirelune"}, {"version", "1.0"}}},
                                                              {"capabilities", base::Json::object()}});
        notify("notifications/initialized", base::Json::object());
        const base::Json tools = request("tools/list", base::Json::object());
        const auto instructions = initialized.find("instructions");
        return MCPServerHandshake{
            instructions != initialized.end() && instructions->is_string() ? instructions->get<std::string>() : "",
            MCPWire::toolDescriptors(tools)};
    });
    co_return co_await std::move(queued);
}

QCoro::Task<base::Json> AIAutomationStdioMCPClient::callTool(std::string name, base::Json arguments) {
    MCPClientError late = MCPClientError::timedOut(name, static_cast<int>(toolCallTimeLimit.count()));
    auto work = [this, params = base::Json{{"name", std::move(name)}, {"arguments", std::move(arguments)}}] {
        return request("tools/call", params);
    };
    auto queued = onQueue(queue_, std::move(work));
    auto answered = answeredWithin(toolCallTimeLimit, process_, std::move(queued), std::move(late));
    co_return co_await std::move(answered);
}

QCoro::Task<void> AIAutomationStdioMCPClient::notifyTurnEnded() {
    try {
        auto queued = onQueue(queue_, [this] { notify("notifications/turn-ended", {{"type", "agent-turn-complete"}}); });
        co_await std::move(queued);
    } catch (const std::exception&) {
        // the turn-ended notice is a courtesy to the server; nothing depends on it arriving
    }
}

void AIAutomationStdioMCPClient::close() {
    closeRequested_ = true;
    queue_.post([this] { closeOnQueue(); });
    queue_.drain();
}

QCoro::Task<void> AIAutomationStdioMCPClient::closeAndWaitForExit() {
    close();
    // The waiter reports the exit only once standard error has closed, or 1 s after the exit.
    auto wait = [buffer = stderrBuffer_] { buffer->waitUntilFinished(); };
    auto queued = onQueue(queue_, std::move(wait));
    co_await std::move(queued);
}

std::string AIAutomationStdioMCPClient::stderrText() const {
    std::string bytes = stderrBuffer_->bytes();
    return base::isValidUtf8(bytes) ? bytes : std::string();
}

base::Json AIAutomationStdioMCPClient::request(const std::string& method, base::Json params) {
    if (didClose_) throw MCPClientError::processExited(redactedStderr());
    const std::int64_t id = nextID_++;
    writeMessage({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
    base::Json response;
    do {
        response = readResponseLine();
    } while (!response.contains("id") || MCPWire::intValue(response["id"]) != id);
    if (const auto error = response.find("error"); error != response.end() && error->is_object()) {
        throw MCPClientError::serverError(MCPWire::prettyJSON(*error));
    }
    if (const auto result = response.find("result"); result != response.end() && result->is_object()) return *result;
    throw MCPClientError::invalidResponse(MCPWire::prettyJSON(response));
}

void AIAutomationStdioMCPClient::notify(const std::string& method, base::Json params) {
    if (didClose_) throw MCPClientError::processExited(redactedStderr());
    writeMessage({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void AIAutomationStdioMCPClient::writeMessage(const base::Json& message) {
    std::string line;
    try {
        line = base::writeJson(message, {.strictUTF8 = true}) + "\n";
    } catch (const base::EncodingError&) {  // a string that is not UTF-8
        throw MCPClientError::invalidResponse("Could not encode JSON-RPC request.");
    }
    if (!process_->write(line)) throw MCPClientError::processExited(redactedStderr());
}

base::Json AIAutomationStdioMCPClient::readResponseLine() {
    for (;;) {
        const std::string line = nextLine();
        if (!line.empty()) return MCPWire::parseResponseLine(line);
    }
}

// Only this client reads the pipe, so keeping what follows a line feed for the next call takes
// nothing from anyone. Each byte is searched for the line feed once, however long the line.
std::string AIAutomationStdioMCPClient::nextLine() {
    for (;;) {
        const auto end = pendingOutput_.find('\n', scannedOutput_);
        // A server that never ends its line would otherwise take all memory.
        if (std::min(end, pendingOutput_.size()) > largestLine) {
            pendingOutput_.clear();
            scannedOutput_ = 0;
            throw MCPClientError::invalidResponse("MCP response line is longer than 64 MiB.");
        }
        if (end != std::string::npos) {
            std::string line = pendingOutput_.substr(0, end);
            pendingOutput_.erase(0, end + 1);
            scannedOutput_ = 0;
            return line;
        }
        scannedOutput_ = pendingOutput_.size();
        char buffer[65536];
        const ssize_t count = ::read(process_->standardOutputDescriptor(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            const std::string text = redactedStderr();
            throw MCPClientError::processExited(text.empty() ? "No response received." : text);
        }
        pendingOutput_.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string AIAutomationStdioMCPClient::redactedStderr() const { return SecretRedactor::redact(stderrText()); }

void AIAutomationStdioMCPClient::closeOnQueue() {
    if (didClose_) return;
    didClose_ = true;
    process_->closeInput();
    process_->closeStandardOutput();
    AIAutomationMCPProcessRegistry::remove(executionID_);
    AIAutomationMCPProcessRegistry::terminate(process_);
}

}  // namespace sonatra
