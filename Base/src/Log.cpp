#include <base/Log.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace base {
namespace {

void writeLine(std::string_view prefix, std::string_view message) {
    static std::mutex mutex;
    std::string line;
    line.reserve(prefix.size() + message.size() + 1);
    line.append(prefix).append(message).push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void log(std::string_view message) { writeLine("Mirelune: ", message); }

void logLine(std::string_view line) { writeLine("", line); }

void writeToDebugLog(std::string_view message) { writeLine("MireluneDebug: ", message); }

}  // namespace base
