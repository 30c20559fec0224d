/*
 * Exchanges files with a stub server script through one folder: the constructor writes the table,
 * arguments() names the files for the script, and the readers load the logs back.
 */
#include <sonatra/testing/StubMCPServer.h>

#include <base/JsonCoding.h>

#include <fstream>

namespace sonatra::testing {

// The temporary stream closes at the end of this statement, so the table is flushed before the
// constructor returns.
StubMCPServer::StubMCPServer(const base::Json& table) { std::ofstream(folder_ / "table.json") << base::writeJson(table); }

std::string StubMCPServer::path() const { return platform::testing::fixturePath("mcp_stub_server.py").string(); }

std::vector<std::string> StubMCPServer::arguments() const {
    return {(folder_ / "received.log").string(), (folder_ / "table.json").string()};
}

std::vector<base::Json> StubMCPServer::received() const {
    std::vector<base::Json> lines;
    // A log that can't be opened gives an empty list, not an error.
    std::ifstream log(folder_ / "received.log");
    for (std::string line; std::getline(log, line);) lines.push_back(base::parseJson(line));
    return lines;
}

std::vector<std::string> StubMCPServer::endings() const {
    std::vector<std::string> lines;
    std::ifstream log(folder_ / "received.log.end");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

}  // namespace sonatra::testing
