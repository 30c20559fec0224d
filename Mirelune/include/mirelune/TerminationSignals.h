#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace mirelune {

// SIGTERM and SIGINT as an event of the main loop: the handler only writes a byte to a pipe that
// a socket notifier watches. One at a time per process. Main thread.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    TerminationSignals();
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace mirelune
