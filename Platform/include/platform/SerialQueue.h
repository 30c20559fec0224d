#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;
class QThread;

namespace platform {

// A named thread with its own Qt event loop that runs posted work one piece at a time, in
// order. Qt objects (QProcess, Bluetooth objects, timers) can live on it through context().
// The thread starts at construction and is stopped and joined at destruction, after the work
// already posted. Qt runs event loops only once the application object exists, so the
// constructor throws base::Error without one (tests call platform::testing::ensureApplication()).
class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> work);
    // Blocks until everything posted before the call has run. Not from the queue itself.
    void drain();
    bool isCurrent() const;

    const std::string& name() const;
    QObject* context() const;  // lives on the queue's thread
    QThread* thread() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
