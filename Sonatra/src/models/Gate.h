#pragma once

#include <QCoro/QCoroSignal>
#include <QObject>

#include <memory>

namespace sonatra {

// Coroutines of the main thread wait here until it opens; a gate opens once.
class Gate {
public:
    bool isOpen() const { return !object_; }
    QCoro::Task<void> wait() {
        if (!object_) co_return;
        co_await qCoro(object_.get(), &QObject::destroyed);
    }
    void open() { object_.reset(); }

private:
    std::unique_ptr<QObject> object_ = std::make_unique<QObject>();
};

}  // namespace sonatra
