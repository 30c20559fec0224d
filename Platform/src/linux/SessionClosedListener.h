#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <functional>
#include <mutex>

namespace platform::linux_backend {

// Hands the object path of each remote-desktop session that announces its end ("Closed") to
// `closed`, on the thread this object lives on, until detach() returns.
class SessionClosedListener final : public QObject {
    Q_OBJECT
public:
    explicit SessionClosedListener(std::function<void(const QString& sessionPath)> closed) : closed_(std::move(closed)) {}

    // Waits for an announcement being handed over; none is handed over after it.
    void detach() {
        std::lock_guard lock(mutex_);
        closed_ = nullptr;
    }

public Q_SLOTS:
    void sessionClosed(const QDBusMessage& message) {
        std::lock_guard lock(mutex_);
        if (closed_) closed_(message.path());
    }

private:
    std::mutex mutex_;
    std::function<void(const QString&)> closed_;
};

}  // namespace platform::linux_backend
