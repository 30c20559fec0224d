#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <utility>
#include <vector>

namespace sonatra {

// Coroutines of one thread that wait for something to change; each wait is woken once, by the
// next wakeAll. The waiter re-checks its condition after waking.
class Wakeup {
public:
    QCoro::Task<void> wait() {
        auto promise = std::make_shared<QPromise<void>>();  // the waiter keeps it, whatever becomes of this
        promise->start();
        waiting_.push_back(promise);
        co_await promise->future();
    }
    void wakeAll() {
        for (const auto& promise : std::exchange(waiting_, {})) promise->finish();
    }

private:
    std::vector<std::shared_ptr<QPromise<void>>> waiting_;
};

}  // namespace sonatra
