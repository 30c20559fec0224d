#pragma once

#include <base/URL.h>

#include <QProcess>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra::testing {

// lighttpd serving a temporary document root on 127.0.0.1, with its own configuration, logging
// each request's path, Range header and status. Stopped with the object.
class LighttpdServer {
public:
    // `kilobytesPerSecond` throttles every connection when given.
    explicit LighttpdServer(std::optional<int> kilobytesPerSecond = std::nullopt);
    ~LighttpdServer();
    LighttpdServer(const LighttpdServer&) = delete;
    LighttpdServer& operator=(const LighttpdServer&) = delete;

    const std::filesystem::path& documentRoot() const { return documentRoot_; }
    std::uint16_t port() const { return port_; }
    base::URL url(std::string_view path) const;

    struct LoggedRequest {
        std::string path;
        int status = 0;
        std::string range;  // "-" when none was sent
    };
    // The requests answered so far, once at least `atLeast` are; with none asked for, once every
    // request made before the call is in the log.
    std::vector<LoggedRequest> accessLog(std::size_t atLeast) const;

private:
    // Asked for by accessLog(0) and left out of what it returns.
    static constexpr std::string_view probePath = "/.log-probe";
    std::vector<LoggedRequest> readLog(bool withProbes = false) const;
    std::filesystem::path folder_;
    std::filesystem::path documentRoot_;
    std::filesystem::path errorLog_;
    std::uint16_t port_ = 0;
    QProcess process_;
};

}  // namespace sonatra::testing
