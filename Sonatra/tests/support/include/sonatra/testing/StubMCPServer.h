#pragma once

#include <platform/testing/Testing.h>

#include <base/Json.h>

#include <string>
#include <vector>

namespace sonatra::testing {

// The Python tool server of the fixtures, answering from `table` (method name to a list of
// actions: a line to print with "$ID" for the request's id, {"stderr": text}, {"exit": status},
// {"sleep": seconds}, {"longLine": length}, {"stderrBytes": length}; "ignoreTerm": true for a server that ignores SIGTERM and
// outlives its input; "startup" actions; "tools/call:<tool>" for the calls of one tool;
// {"sequence": [actions, ...]} for a different answer to each message, the last repeating),
// and logging what it receives and how it ended.
class StubMCPServer {
public:
    explicit StubMCPServer(const base::Json& table);

    std::string path() const;                  // the server script
    std::vector<std::string> arguments() const;  // its log and table files
    std::vector<base::Json> received() const;  // every line it read, parsed
    // How it ended, "end of input" or "terminated"; empty while it runs.
    std::vector<std::string> endings() const;

private:
    platform::testing::TemporaryDirectory folder_;
};

}  // namespace sonatra::testing
