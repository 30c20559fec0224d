#include <sonatra/testing/LighttpdServer.h>

#include <platform/testing/Testing.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace sonatra::testing {
namespace {

std::uint16_t freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free loopback port");
    return probe.serverPort();
}

bool accepts(std::uint16_t port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(100);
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
    port_ = freePort();
    std::ofstream config(folder_ / "lighttpd.conf");
    config << "server.document-root = \"" << documentRoot_.string() << "\"\n"
           << "server.bind = \"127.0.0.1\"\nserver.port = " << port_ << "\n"
           << "server.errorlog = \"" << errorLog_.string() << "\"\n"
           << "debug.log-request-header = \"enable\"\ndebug.log-response-header = \"enable\"\n"
           << "mimetype.assign = (\"\" => \"application/octet-stream\")\n"
           // Tests replace files between requests; a cached stat would give the old file's validator.
           << "server.stat-cache-engine = \"disable\"\n";
    if (kilobytesPerSecond) config << "connection.kbytes-per-second = " << *kilobytesPerSecond << "\n";
    config.close();
    process_.start("/usr/sbin/lighttpd", {"-D", "-f", QString::fromStdString((folder_ / "lighttpd.conf").string())});
    if (!process_.waitForStarted(5000)) throw std::runtime_error("lighttpd cannot start: " + process_.errorString().toStdString());
    for (int attempt = 0; attempt < 100 && !accepts(port_); ++attempt) QThread::msleep(20);
    if (!accepts(port_)) throw std::runtime_error("lighttpd does not listen: " + process_.readAll().toStdString());
}

LighttpdServer::~LighttpdServer() {
    process_.terminate();
    process_.waitForFinished(5000);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

base::URL LighttpdServer::url(std::string_view path) const {
    return *base::URL::parse("http://127.0.0.1:" + std::to_string(port_) + std::string(path));
}

// lighttpd buffers its access log; its error log, which the header debugging writes to, is not.
// A request is "fd:N rqst: GET /path HTTP/1.1", its headers "fd:N rqst: Name: value", and its
// answer "fd:N resp: HTTP/1.1 206 ...".
std::vector<LighttpdServer::LoggedRequest> LighttpdServer::readLog() const {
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
    if (atLeast == 0) QThread::msleep(200);
    for (int waited = 0; waited < 3000 && readLog().size() < atLeast; waited += 20) QThread::msleep(20);
    return readLog();
}

}  // namespace sonatra::testing
