#pragma once

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>

namespace sonatra {

// Coroutines of the main thread wait here until it opens; a gate opens once.
class Gate {
public:
    Gate() { opened_->start(); }
    bool isOpen() const { return open_; }
    QCoro::Task<void> wait() {
        if (open_) co_return;
        const std::shared_ptr<QPromise<void>> opened = opened_;  // the gate may go while this waits
        co_await opened->future();
    }
    void open() {
        open_ = true;
        opened_->finish();
    }

private:
    bool open_ = false;
    std::shared_ptr<QPromise<void>> opened_ = std::make_shared<QPromise<void>>();
};

}  // namespace sonatra
