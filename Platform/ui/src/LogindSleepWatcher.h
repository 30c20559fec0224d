#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace platform::ui {

// Tells its observers each time logind reports that the computer woke from sleep
// (PrepareForSleep(false) on the system bus). Without a system bus it stays silent.
class LogindSleepWatcher final : public QObject {
    Q_OBJECT

public:
    LogindSleepWatcher();
    void addObserver(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    std::vector<std::function<void()>> observers_;
};

}  // namespace platform::ui
