// mirelune-helper-installer HELPER RUNTIME ROOT GROUP [FILE SHA256]...
//
// Run as root through pkexec: installs the packet-logger capture's privileged helper from the
// file HELPER under ROOT ("/" for the system), root's and set-user-id, run by the group GROUP
// alone, and beside it a root-owned copy of the runtime folder RUNTIME holding each FILE (a path
// inside RUNTIME) whose bytes have the SHA-256 given after it, and nothing else. The helper must
// be the one this build made, byte for byte; the runtime files are the ones the program read
// before it asked. If any file is not, nothing is installed. Exit status 0 on success, 1 with the
// reason on standard error otherwise, 2 for wrong arguments.

#include "FileDigests.h"
#include "StagedFolder.h"

#include <pellucor/PrivilegedHelperLocation.h>

#include <platform/install/StagedFile.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using pellucor::PrivilegedHelperLocation;
using platform::install::ExpectedFile;
using platform::install::StagedFile;

struct RuntimeFile {
    fs::path file;
    std::string_view sha256;
};

struct Request {
    fs::path helper;
    fs::path runtime;
    fs::path root;
    gid_t group = 0;
    std::vector<RuntimeFile> runtimeFiles;
};

std::optional<gid_t> groupID(std::string_view text) {
    gid_t group = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), group);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return group;
}

std::optional<Request> request(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0) return std::nullopt;
    Request request{argv[1], argv[2], argv[3]};
    if (request.helper.is_relative() || request.runtime.is_relative() || request.root.is_relative()) return std::nullopt;
    const auto group = groupID(argv[4]);
    if (!group) return std::nullopt;
    request.group = *group;
    for (int i = 5; i < argc; i += 2) request.runtimeFiles.push_back({argv[i], argv[i + 1]});
    return request;
}

// Every file is copied and checked before the helper or the runtime copy changes.
void install(const Request& request) {
    const fs::path helperTarget = request.root / PrivilegedHelperLocation::helperRelativePath;
    const ExpectedFile helper{platform::install::digestOf(pellucor::installer::fileDigests, PrivilegedHelperLocation::helperResourceName),
                              "the application bundle", "is not the helper this build of Mirelune installs"};
    StagedFile stagedHelper(request.helper.parent_path(), request.helper.filename(), helperTarget, helper);

    pellucor::installer::StagedFolder runtimeCopy(helperTarget.parent_path() / PrivilegedHelperLocation::runtimeCopyName);
    for (const RuntimeFile& file : request.runtimeFiles) {
        const ExpectedFile expected{file.sha256, "the runtime", "is not the runtime file Mirelune read before it asked"};
        StagedFile staged(request.runtime, file.file, runtimeCopy.path() / file.file, expected);
        staged.commit({0, 0, mode_t(staged.isExecutable() ? 0755 : 0644)});
    }
    // Others must not run it: a set-user-id capture tool is for the installing user's group only.
    stagedHelper.commit({0, request.group, 04750});
    runtimeCopy.commit();
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = request(argc, argv);
    if (!parsed) {
        std::fputs("usage: mirelune-helper-installer HELPER RUNTIME-FOLDER ROOT GROUP-ID [FILE SHA256]... (paths absolute, files inside the runtime)\n",
                   stderr);
        return 2;
    }
    // Folders it makes are root's and writable by root alone, whatever mask the caller had.
    ::umask(022);
    try {
        install(*parsed);
    } catch (const platform::install::Refusal& refusal) {
        std::fprintf(stderr, "%s\n", refusal.what());
        return 1;
    }
    return 0;
}
