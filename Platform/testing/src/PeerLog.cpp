/*
 * Gives each started peer a log file of its own, in a folder named after the test executable and
 * its process id. The folder is made on first use; at exit it is removed if the tests passed, or
 * kept and named on stderr if they failed. logPeerOutput and logPeerErrors set a QProcess up to
 * write there, so they belong before its start.
 */
#include <platform/testing/PeerLog.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

#include <unistd.h>

namespace platform::testing {
namespace {

struct PeerLogFolder {
    std::mutex mutex;
    std::filesystem::path path;
    std::map<std::string, int, std::less<>> started;
};

PeerLogFolder& peerLogFolder() {
    static PeerLogFolder* folder = [] {
        auto* made = new PeerLogFolder;  // never destroyed: the exit handler still reads it
        const std::string executable = std::filesystem::read_symlink("/proc/self/exe").filename().string();
        made->path = executableDirectory().parent_path() / "peer-logs" / (executable + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made->path);
        // Made now, so that it is still there when the handler, registered after it, runs.
        ::testing::UnitTest::GetInstance();
        std::atexit([] {
            auto& logs = peerLogFolder();
            if (::testing::UnitTest::GetInstance()->Failed()) {
                std::cerr << "The output of the peers this process started is kept in " << logs.path.string() << std::endl;
                return;
            }
            std::error_code ignored;
            // The overload with an error code keeps a failed removal from throwing inside an exit
            // handler.
            std::filesystem::remove_all(logs.path, ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace

std::filesystem::path peerLogFile(std::string_view peer) {
    auto& logs = peerLogFolder();
    std::lock_guard lock(logs.mutex);
    // Counting starts at 1 for each name: two peers called "foot" get foot-1.log and foot-2.log.
    const int number = ++logs.started[std::string(peer)];
    return logs.path / (std::string(peer) + "-" + std::to_string(number) + ".log");
}

void logPeerOutput(QProcess& process, std::string_view peer) {
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QString::fromStdString(peerLogFile(peer).string()));
}

void logPeerErrors(QProcess& process, std::string_view peer) {
    // Separate channels leave standard output readable through the QProcess; only the errors go to
    // the file.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QString::fromStdString(peerLogFile(peer).string()));
}

}  // namespace platform::testing
