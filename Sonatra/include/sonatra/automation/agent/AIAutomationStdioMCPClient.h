#pragma once

#include <sonatra/automation/agent/MCPServerHandshake.h>
#include <sonatra/automation/process/ThreadSafeTextBuffer.h>

#include <platform/Clock.h>
#include <platform/SerialQueue.h>

#include <base/Json.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ChildProcess;
}

namespace sonatra {

// The client side of a tool server spoken to with JSON-RPC over its standard input and output,
// one object per line. Its exchanges run in order on a queue of its own,
// "com.mirelune.Sonatra.MCPClient"; the server's standard error is read on a thread of its own
// and kept as a run's output is (its head and its tail). The handshake and each tool call have a
// time limit, counted on the shared scheduler: a server that has not answered by then is ended.
// cancelAutomationProcesses() ends one sooner. A client that is destroyed without close() ends
// its server first. The server runs under the run launcher (RunLauncher): whatever ends it ends
// all it started, and it ends with the program.
class AIAutomationStdioMCPClient {
public:
    // A server started through a package runner may fetch itself first.
    static constexpr platform::Duration handshakeTimeLimit{60};
    // A browser's page load or an application's start may take tens of seconds, and one call may
    // chain several such steps; a server that has not answered in two minutes has stopped.
    static constexpr platform::Duration toolCallTimeLimit{120};

    // Starts and registers the server; throws base::Error when it cannot start.
    AIAutomationStdioMCPClient(base::UUID executionID, const std::string& executablePath,
                               const std::vector<std::string>& arguments,
                               std::optional<std::map<std::string, std::string>> environment = std::nullopt);
    ~AIAutomationStdioMCPClient();
    AIAutomationStdioMCPClient(const AIAutomationStdioMCPClient&) = delete;
    AIAutomationStdioMCPClient& operator=(const AIAutomationStdioMCPClient&) = delete;

    // The handshake and the first page of tools. Throws MCPClientError, base::DecodingError; a
    // server that has not answered both within the time limit is ended, and it throws
    // MCPClientError::timedOut().
    QCoro::Task<MCPServerHandshake> initialize();
    // The call's "result" object, unchanged (a tool's own isError result included). Throws
    // MCPClientError; a server that has not answered within the time limit is ended, and it
    // throws MCPClientError::timedOut(name, limit).
    QCoro::Task<base::Json> callTool(std::string name, base::Json arguments);
    // Never fails.
    QCoro::Task<void> notifyTurnEnded();
    // Closes the pipes, forgets and terminates the server; waits for an exchange in progress.
    void close();
    // close(), then resumes once the server has exited (SIGKILL ends one that ignores SIGTERM)
    // and its standard error is read to the end, so stderrText() then holds all of it.
    QCoro::Task<void> closeAndWaitForExit();
    std::string stderrText() const;

private:
    QCoro::Task<MCPServerHandshake> handshakeOnQueue();
    base::Json request(const std::string& method, base::Json params);  // on the queue
    void notify(const std::string& method, base::Json params);          // on the queue
    void writeMessage(const base::Json& message);
    base::Json readResponseLine();
    std::string nextLine();
    std::string redactedStderr() const;
    void closeOnQueue();

    base::UUID executionID_;
    std::shared_ptr<platform::ChildProcess> process_;
    std::shared_ptr<ThreadSafeTextBuffer> stderrBuffer_ = std::make_shared<ThreadSafeTextBuffer>();
    std::string pendingOutput_;  // bytes read after the last line feed
    std::size_t scannedOutput_ = 0;  // of pendingOutput_, the bytes known to hold no line feed
    std::int64_t nextID_ = 1;
    bool didClose_ = false;
    std::atomic<bool> closeRequested_{false};
    platform::SerialQueue queue_{"com.mirelune.Sonatra.MCPClient"};
};

}  // namespace sonatra
