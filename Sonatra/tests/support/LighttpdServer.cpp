#include <sonatra/testing/LighttpdServer.h>

#include <platform/testing/PeerGuard.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sonatra::testing {
namespace {

// A loopback socket listening on a port the system picked: it is never free for another process to
// take between its choice and lighttpd's start.
int listeningSocket(std::uint16_t& port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 64) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket >= 0) ::close(socket);
        throw std::runtime_error("no loopback port for lighttpd");
    }
    port = ntohs(address.sin_port);
    return socket;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

LighttpdServer::LighttpdServer(std::optional<int> kilobytesPerSecond) {
    platform::testing::ensureApplication();
    std::string pattern = (std::filesystem::temp_directory_path() / "lighttpd.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for lighttpd");
    folder_ = pattern;
    documentRoot_ = folder_ / "root";
    errorLog_ = folder_ / "error.log";
    std::filesystem::create_directories(documentRoot_);
    const int socket = listeningSocket(port_);
    std::ofstream config(folder_ / "lighttpd.conf");
    config << "server.document-root = \"" << documentRoot_.string() << "\"\n"
           // lighttpd serves the socket it is handed (as systemd hands one over) for the address it is told.
           << "server.systemd-socket-activation = \"enable\"\n"
           << "server.bind = \"127.0.0.1\"\nserver.port = " << port_ << "\n"
           << "server.errorlog = \"" << errorLog_.string() << "\"\n"
           << "debug.log-request-header = \"enable\"\ndebug.log-response-header = \"enable\"\n"
           << "mimetype.assign = (\"\" => \"application/octet-stream\")\n"
           // Tests replace files between requests; a cached stat would give the old file's validator.
           << "server.stat-cache-engine = \"disable\"\n";
    if (kilobytesPerSecond) config << "connection.kbytes-per-second = " << *kilobytesPerSecond << "\n";
    config.close();
    // The socket becomes descriptor 3 of the shell, which names itself as the one it is for and
    // becomes lighttpd.
    platform::testing::guardPeer(process_, [socket] {
        if (socket == 3) ::fcntl(3, F_SETFD, 0);
        else ::dup2(socket, 3);
    });
    process_.start("/bin/sh", {"-c", "LISTEN_PID=$$ LISTEN_FDS=1 exec /usr/sbin/lighttpd -D -f \"$0\"",
                               QString::fromStdString((folder_ / "lighttpd.conf").string())});
    const bool started = process_.waitForStarted(platform::testing::hangGuardMilliseconds);
    ::close(socket);
    if (!started) throw std::runtime_error("lighttpd cannot start: " + process_.errorString().toStdString());
    // Connections wait on the socket from the start; lighttpd says in its log when it serves them.
    const bool serving = platform::testing::eventually(
        [&] { return fileText(errorLog_).find("server started") != std::string::npos || process_.state() != QProcess::Running; },
        std::chrono::seconds(30));
    if (!serving || process_.state() != QProcess::Running)
        throw std::runtime_error("lighttpd does not serve: " + fileText(errorLog_) + process_.readAll().toStdString());
}

LighttpdServer::~LighttpdServer() {
    process_.terminate();
    process_.waitForFinished(platform::testing::hangGuardMilliseconds);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

base::URL LighttpdServer::url(std::string_view path) const {
    return *base::URL::parse("http://127.0.0.1:" + std::to_string(port_) + std::string(path));
}

// lighttpd buffers its access log; its error log, which the header debugging writes to, is not.
// A request is "fd:N rqst: GET /path HTTP/1.1", its headers "fd:N rqst: Name: value", and its
// answer "fd:N resp: HTTP/1.1 206 ...".
std::vector<LighttpdServer::LoggedRequest> LighttpdServer::readLog(bool withProbes) const {
    std::vector<LoggedRequest> result;
    std::map<std::string, std::size_t> open;  // fd -> request being answered
    std::ifstream log(errorLog_);
    for (std::string line; std::getline(log, line);) {
        const auto fdAt = line.find(" fd:");
        if (fdAt == std::string::npos) continue;
        const auto kindAt = line.find(' ', fdAt + 1);
        const std::string fd = line.substr(fdAt + 4, kindAt - fdAt - 4);
        const std::string rest = line.substr(kindAt + 1);
        if (rest.starts_with("rqst: GET ") || rest.starts_with("rqst: HEAD ")) {
            std::istringstream fields(rest.substr(6));
            std::string method;
            LoggedRequest request{.range = "-"};
            fields >> method >> request.path;
            if (request.path == probePath && !withProbes) {
                open.erase(fd);
                continue;
            }
            open[fd] = result.size();
            result.push_back(request);
        } else if (rest.starts_with("rqst: Range: ") && open.contains(fd)) {
            result[open[fd]].range = rest.substr(13);
        } else if (rest.starts_with("resp: HTTP/1.1 ") && open.contains(fd)) {
            result[open[fd]].status = std::stoi(rest.substr(15, 3));
            open.erase(fd);
        }
    }
    return result;
}

std::vector<LighttpdServer::LoggedRequest> LighttpdServer::accessLog(std::size_t atLeast) const {
    if (atLeast == 0) {
        // lighttpd answers on one thread: once a request of ours is logged, so is every request it
        // was asked before it.
        const auto probes = [this] {
            const auto log = readLog(true);
            return std::count_if(log.begin(), log.end(), [](const LoggedRequest& request) { return request.path == probePath; });
        };
        const auto before = probes();
        const auto answered = platform::testing::runCommand("curl --silent --output /dev/null " + url(probePath).absoluteString());
        if (answered.exitStatus != 0) throw std::runtime_error("lighttpd does not answer: " + answered.output);
        if (!platform::testing::eventually([&] { return probes() > before; })) throw std::runtime_error("lighttpd does not log a request");
    } else {
        platform::testing::eventually([&] { return readLog().size() >= atLeast; });
    }
    return readLog();
}

}  // namespace sonatra::testing
