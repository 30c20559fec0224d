#pragma once

#include <QObject>

namespace platform::ui {

class Notifier;

// Whether the session bus's status-notifier watcher runs and says a host is registered. Its
// name coming or going and its host signals make the watch read the answer again; each change
// of the answer notifies `changes`. Lives as long as the process. Main thread.
class StatusNotifierHostWatch final : public QObject {
    Q_OBJECT

public:
    explicit StatusNotifierHostWatch(Notifier& changes);

    bool hasHost() const { return hasHost_; }

private Q_SLOTS:
    void readAgain();

private:
    void take(bool hasHost);

    Notifier& changes_;
    bool hasHost_ = false;
};

}  // namespace platform::ui
