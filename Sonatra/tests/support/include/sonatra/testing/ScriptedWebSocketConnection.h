#pragma once

#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <base/Json.h>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

template <class T>
class QPromise;

namespace sonatra::testing {

// An in-memory websocket: receives come from a queue the test fills, sends are recorded, and
// failures are injected. After cancel() a pending receive and every send throw
// base::CancellationError. Main thread only.
class ScriptedWebSocketConnection final : public SonatraWebSocketConnection {
public:
    struct Sent {
        bool isText = false;
        base::Bytes data;
        std::string text() const { return std::string(data.begin(), data.end()); }
        base::Json json() const;
    };

    QCoro::Task<void> send(base::Bytes data) override;
    QCoro::Task<void> send(std::string text) override;
    QCoro::Task<base::Bytes> receive() override;
    void cancel() override;

    // The next receive gets these bytes (as a text message's or a binary message's: they read alike).
    void deliver(std::string_view message);
    void deliver(const char* message) { deliver(std::string_view(message)); }
    void deliver(base::Bytes message);
    void deliver(const base::Json& message);
    // The next receive, once the messages before it are taken, throws this.
    void deliverFailure(std::exception_ptr failure);
    // The next send throws this instead of being recorded.
    void failNextSend(std::exception_ptr failure);

    const std::vector<Sent>& sent() const { return sent_; }
    int cancelCount() const { return cancelCount_; }

private:
    using Item = std::variant<base::Bytes, std::exception_ptr>;
    void push(Item item);
    void record(Sent sent);
    void wakeReceive();

    std::deque<Item> inbox_;
    std::vector<Sent> sent_;
    std::exception_ptr nextSendFailure_;
    int cancelCount_ = 0;
    std::shared_ptr<QPromise<void>> waitingReceive_;
};

}  // namespace sonatra::testing
