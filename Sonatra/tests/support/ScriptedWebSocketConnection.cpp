/*
 * Stands in for a WebSocket connection: sent messages are recorded, and received ones come from an
 * inbox that the test fills. A receive on an empty inbox waits on a promise that push or cancel
 * finishes. After a cancel, both sending and receiving throw CancellationError.
 */
#include <sonatra/testing/ScriptedWebSocketConnection.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

namespace sonatra::testing {

base::Json ScriptedWebSocketConnection::Sent::json() const { return base::parseJson(text()); }

QCoro::Task<void> ScriptedWebSocketConnection::send(base::Bytes data) {
    record({false, std::move(data)});
    co_return;
}

QCoro::Task<void> ScriptedWebSocketConnection::send(std::string text) {
    record({true, base::Bytes(text.begin(), text.end())});
    co_return;
}

void ScriptedWebSocketConnection::record(Sent sent) {
    if (cancelCount_ > 0) throw base::CancellationError();
    // The exchange clears the failure, so it hits one send only; that message is not recorded, and
    // the next one goes through.
    if (nextSendFailure_) std::rethrow_exception(std::exchange(nextSendFailure_, nullptr));
    sent_.push_back(std::move(sent));
}

QCoro::Task<base::Bytes> ScriptedWebSocketConnection::receive() {
    while (inbox_.empty() && cancelCount_ == 0) {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        // There is room for one waiting promise, so only one receive may be pending at a time.
        waitingReceive_ = promise;
        co_await promise->future();
    }
    // Cancellation comes before the inbox: messages still queued are not handed out.
    if (cancelCount_ > 0) throw base::CancellationError();
    Item item = std::move(inbox_.front());
    inbox_.pop_front();
    if (auto* failure = std::get_if<std::exception_ptr>(&item)) std::rethrow_exception(*failure);
    co_return std::get<base::Bytes>(std::move(item));
}

void ScriptedWebSocketConnection::cancel() {
    ++cancelCount_;
    wakeReceive();
}

void ScriptedWebSocketConnection::wakeReceive() {
    // Taking the promise out empties the slot, so a second push before the receive resumes does
    // not finish it twice.
    if (auto promise = std::exchange(waitingReceive_, nullptr)) promise->finish();
}

void ScriptedWebSocketConnection::push(Item item) {
    inbox_.push_back(std::move(item));
    wakeReceive();
}

void ScriptedWebSocketConnection::deliver(std::string_view message) { push(base::Bytes(message.begin(), message.end())); }
void ScriptedWebSocketConnection::deliver(base::Bytes message) { push(std::move(message)); }
void ScriptedWebSocketConnection::deliver(const base::Json& message) { deliver(std::string_view(base::writeJson(message))); }
void ScriptedWebSocketConnection::deliverFailure(std::exception_ptr failure) { push(std::move(failure)); }
void ScriptedWebSocketConnection::failNextSend(std::exception_ptr failure) { nextSendFailure_ = std::move(failure); }

}  // namespace sonatra::testing
