#pragma once

#include <QObject>

#include <filesystem>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace mirelune {

// One program per user. The first start listens on a local socket (a stale socket left by a
// crash is removed and taken over); a later start finds it, says "reopen" and ends. Of each
// connection the first reads at most one short line, then closes it; one that has sent no line
// within a second (on the shared scheduler) is closed too. Main thread.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(std::filesystem::path socketPath);
    ~SingleInstance() override;

    // The socket "instance" in the user's private temporary folder of the program.
    static std::filesystem::path defaultSocketPath();

    // True when this process is the first and now listens; false when another one answered and
    // has been told to reopen.
    bool claim();

Q_SIGNALS:
    void reopenRequested();

private:
    void readRequest(QLocalSocket& peer);

    std::filesystem::path socketPath_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace mirelune
