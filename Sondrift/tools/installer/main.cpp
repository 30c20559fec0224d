// mirelune-microphone-installer BUNDLE
//
// Run as root through pkexec: installs the virtual microphone's files from the folder BUNDLE.
// Every file must be the one this build made, byte for byte; if any is not, nothing is
// installed. Exit status 0 on success, 1 with the reason on standard error otherwise, 2 for
// wrong arguments.

#include "FileDigests.h"

#include <sondrift/MireluneAudioIdentity.h>

#include <platform/install/InstallRoot.h>
#include <platform/install/StagedFile.h>
#include <platform/install/TargetFolder.h>

#include <sys/stat.h>
#include <cstdio>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sondrift::MireluneAudioIdentity;
using platform::install::StagedFile;

// Every file is copied and checked before any target changes.
void install(const fs::path& bundle, const fs::path& root) {
    const platform::install::TargetFolder rootFolder(root, {});
    std::vector<StagedFile> staged;
    for (const std::string_view installed : MireluneAudioIdentity::installedPaths) {
        const std::string name = fs::path(installed).filename().string();
        const platform::install::ExpectedFile expected{platform::install::digestOf(sondrift::installer::fileDigests, name), "the bundle",
                                                       "is not the file this build of Mirelune installs"};
        staged.emplace_back(bundle, name, rootFolder, fs::path(installed).relative_path(), expected);
    }
    for (StagedFile& file : staged) file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto root = platform::install::takeInstallRoot(arguments);
    if (!root || arguments.size() != 1 || fs::path(arguments[0]).is_relative()) {
        std::fputs("usage: mirelune-microphone-installer BUNDLE-FOLDER (absolute)\n", stderr);
        return 2;
    }
    // Folders it makes are root's and writable by root alone, whatever mask the caller had.
    ::umask(022);
    try {
        install(arguments[0], *root);
    } catch (const platform::install::Refusal& refusal) {
        std::fprintf(stderr, "%s\n", refusal.what());
        return 1;
    }
    return 0;
}
