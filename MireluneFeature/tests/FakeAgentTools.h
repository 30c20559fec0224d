#pragma once

#include <mirelunefeature/testing/DashboardHarness.h>

#include <sonatra/automation/process/UserShellEnvironmentResolver.h>
#include <sonatra/testing/StubMCPServer.h>

#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// The agents' tools as fake scripts in the harness' tools folder, each logging its arguments,
// found through a login shell that only prints its environment. The fake browser is the first
// google-chrome on PATH; one test process at a time may start one.
class FakeAgentTools {
public:
    explicit FakeAgentTools(DashboardHarness& harness)
        : harness_(harness),
          shell_("SHELL", (harness.home.path() / "fake-shell").string()),
          path_("PATH", (harness.home.path() / "browser-bin").string() + ":" + std::string(std::getenv("PATH"))) {
        write(harness.home.path() / "fake-shell", "PATH='/usr/bin:/bin' exec /usr/bin/env -0");
        write(harness.home.path() / "browser-bin" / "google-chrome", logLine("google-chrome"));
        sonatra::shellEnvironmentResolver().reset();
        lock_ = ::open((std::filesystem::temp_directory_path() / "mirelune-fake-browser.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (::flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FakeAgentTools() {
        sonatra::shellEnvironmentResolver().reset();
        ::close(lock_);
    }
    FakeAgentTools(const FakeAgentTools&) = delete;
    FakeAgentTools& operator=(const FakeAgentTools&) = delete;

    void addTool(const std::string& name, const std::string& body) { write(harness_.toolsFolder / name, logLine(name) + body); }
    std::vector<std::string> log(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream file(harness_.home.path() / (name + ".log"));
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    // The computer-use tool: its three probes list `apps` and exit with `appsExit`; with a
    // server, its "mcp" runs that server.
    void addComputerUseTool(const std::string& apps, int appsExit, const sonatra::testing::StubMCPServer* server = nullptr) {
        std::string body;
        if (server) {
            body = "[ \"$1\" = mcp ] && exec '" + server->path() + "'";
            for (const auto& argument : server->arguments()) body += " '" + argument + "'";
            body += "\n";
        }
        body += "case \"$1\" in\n  -h) printf 'V 1.2' ;;\n  doctor) printf 'Screen Recording checked' >&2 ;;\n  call) printf '%s' '" + apps +
                "'; exit " + std::to_string(appsExit) + " ;;\nesac\n";
        addTool("open-computer-use", body);
    }

    // A tool server with one tool, "click", that answers every call with "clicked".
    static base::Json clickServerTable() {
        const auto reply = [](const base::Json& result) { return R"({"jsonrpc":"2.0","id":$ID,"result":)" + base::writeJson(result) + "}"; };
        const base::Json tools = base::Json::array({{{"name", "click"}, {"description", "Clicks"}, {"inputSchema", {{"type", "object"}}}}});
        return {
            {"initialize", base::Json::array({reply({{"instructions", "Be careful."}})})},
            {"tools/list", base::Json::array({reply({{"tools", tools}})})},
            {"tools/call", base::Json::array({reply({{"content", base::Json::array({{{"type", "text"}, {"text", "clicked"}}})}})})},
        };
    }
    // The model's two decisions of such a run: click, then finish.
    static std::vector<std::string> clickThenFinish() {
        const base::Json click{{"visible_reasoning", "Calling click."}, {"tool", {{"name", "click"}, {"arguments", {{"x", 1}}}}},
                               {"is_final", false}, {"final_answer", nullptr}};
        const base::Json done{{"visible_reasoning", "Done."}, {"tool", nullptr}, {"is_final", true}, {"final_answer", "Opened Mail."}};
        return {base::writeJson(click), base::writeJson(done)};
    }

private:
    std::string logLine(const std::string& name) const {
        return "echo \"$*\" >> '" + (harness_.home.path() / (name + ".log")).string() + "'\n";
    }
    static void write(const std::filesystem::path& path, const std::string& body) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms(0755), std::filesystem::perm_options::replace);
    }

    DashboardHarness& harness_;
    platform::testing::ScopedEnvironment shell_, path_;
    int lock_ = -1;
};

}  // namespace mirelunefeature::testing
