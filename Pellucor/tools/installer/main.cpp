// mirelune-helper-installer HELPER RUNTIME [FILE SHA256]...
//
// Run as root through pkexec: installs the packet-logger capture's privileged helper from the
// file HELPER, root's and set-user-id, run alone by the primary group of the user who asked
// (pkexec's PKEXEC_UID; the caller's own when run by root without it), and beside it a
// root-owned copy of the runtime folder RUNTIME holding each FILE (a path inside RUNTIME) whose
// bytes have the SHA-256 given after it, and nothing else. The helper must be the one this build
// made, byte for byte; the runtime files are the ones the program read before it asked. If any
// file is not, nothing is installed. Exit status 0 on success, 1 with the
// reason on standard error otherwise, 2 for wrong arguments.

#include "FileDigests.h"
#include "StagedFolder.h"

#include <pellucor/PrivilegedHelperLocation.h>

#include <platform/install/InstallRoot.h>
#include <platform/install/StagedFile.h>
#include <platform/install/TargetFolder.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using pellucor::PrivilegedHelperLocation;
using platform::install::ExpectedFile;
using platform::install::Refusal;
using platform::install::StagedFile;
using platform::install::TargetFolder;

struct RuntimeFile {
    fs::path file;
    std::string_view sha256;
};

struct Request {
    fs::path root;
    fs::path helper;
    fs::path runtime;
    std::vector<RuntimeFile> runtimeFiles;
};

std::optional<Request> request(std::vector<std::string_view> arguments) {
    const auto root = platform::install::takeInstallRoot(arguments);
    if (!root || arguments.size() < 2 || arguments.size() % 2 != 0) return std::nullopt;
    Request request{*root, arguments[0], arguments[1]};
    if (request.helper.is_relative() || request.runtime.is_relative()) return std::nullopt;
    for (std::size_t i = 2; i < arguments.size(); i += 2) request.runtimeFiles.push_back({arguments[i], arguments[i + 1]});
    return request;
}

// The primary group of the user who asked: the helper runs for that group and no other.
gid_t askersGroup() {
    uid_t asker = ::getuid();
    if (const char* text = std::getenv("PKEXEC_UID")) {
        const std::string_view digits(text);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), asker);
        if (error != std::errc() || end != digits.data() + digits.size()) throw Refusal("PKEXEC_UID: is not the user who asked");
    }
    const passwd* account = ::getpwuid(asker);
    if (!account) throw Refusal("user " + std::to_string(asker) + ": has no account on this system, so the helper has no group to run for");
    return account->pw_gid;
}

// Every file is copied and checked before the helper or the runtime copy changes.
void install(const Request& request) {
    const gid_t group = askersGroup();
    const TargetFolder root(request.root, {});
    const fs::path helperTarget = PrivilegedHelperLocation::helperRelativePath;
    const ExpectedFile helper{platform::install::digestOf(pellucor::installer::fileDigests, PrivilegedHelperLocation::helperResourceName),
                              "the application bundle", "is not the helper this build of Mirelune installs"};
    StagedFile stagedHelper(request.helper.parent_path(), request.helper.filename(), root, helperTarget, helper);

    pellucor::installer::StagedFolder runtimeCopy(root, helperTarget.parent_path() / PrivilegedHelperLocation::runtimeCopyName);
    for (const RuntimeFile& file : request.runtimeFiles) {
        const ExpectedFile expected{file.sha256, "the runtime", "is not the runtime file Mirelune read before it asked"};
        StagedFile staged(request.runtime, file.file, runtimeCopy.folder(), file.file, expected);
        staged.commit({0, 0, mode_t(staged.isExecutable() ? 0755 : 0644)});
    }
    // Others must not run it: a set-user-id capture tool is for the installing user's group only.
    stagedHelper.commit({0, group, 04750});
    runtimeCopy.commit();
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = request({argv + 1, argv + argc});
    if (!parsed) {
        std::fputs("usage: mirelune-helper-installer HELPER RUNTIME-FOLDER [FILE SHA256]... (paths absolute, files inside the runtime)\n",
                   stderr);
        return 2;
    }
    // Folders it makes are root's and writable by root alone, whatever mask the caller had.
    ::umask(022);
    try {
        install(*parsed);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "%s\n", refusal.what());
        return 1;
    }
    return 0;
}
