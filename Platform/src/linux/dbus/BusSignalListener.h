#pragma once

#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <mutex>

namespace platform::linux_backend {

// Hands each D-Bus signal it is connected to (QDBusConnection::connect with the slot
// SLOT(received(QDBusMessage))) to `received`, on the thread this object lives on, until
// detach() returns.
class BusSignalListener final : public QObject {
    Q_OBJECT
public:
    explicit BusSignalListener(std::function<void(const QDBusMessage&)> received) : received_(std::move(received)) {}

    // Waits for a signal being handed over; none is handed over after it.
    void detach() {
        std::lock_guard lock(mutex_);
        received_ = nullptr;
    }

public Q_SLOTS:
    void received(const QDBusMessage& message) {
        std::lock_guard lock(mutex_);
        if (received_) received_(message);
    }

private:
    std::mutex mutex_;
    std::function<void(const QDBusMessage&)> received_;
};

}  // namespace platform::linux_backend
