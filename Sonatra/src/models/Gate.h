#pragma once

#include <QCoro/QCoroSignal>
#include <QObject>

#include <memory>

namespace sonatra {

// Coroutines of the main thread wait here until it opens; a gate opens once.
class Gate {
public:
    bool isOpen() const { return open_; }
    QCoro::Task<void> wait() {
        if (open_) co_return;
        const std::shared_ptr<QObject> signal = signal_;  // the gate may go while this waits
        co_await qCoro(signal.get(), &QObject::objectNameChanged);
    }
    void open() {
        open_ = true;
        signal_->setObjectName(QStringLiteral("open"));
    }

private:
    bool open_ = false;
    std::shared_ptr<QObject> signal_ = std::make_shared<QObject>();
};

}  // namespace sonatra
