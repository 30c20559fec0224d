#include <pellucor/PacketLoggerCaptureService.h>
#include <pellucor/PrivilegedHelperLocation.h>

#include "PellucorTestSupport.h"

#include <platform/ExecutableFile.h>
#include <platform/testing/PrivatePolkit.h>
#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/Resources.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellucor {
namespace {

namespace fs = std::filesystem;
using platform::PrivilegedRunResult;
using platform::testing::RecordingPrivilegedRunner;
using pellucor_test::writeFile;

std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Every entry below `root` with its contents, owner, group and mode, or what it is when it is no
// plain file: two trees compare equal only when the install changed nothing.
std::map<fs::path, std::string> entriesBelow(const fs::path& root) {
    std::map<fs::path, std::string> entries;
    if (!fs::exists(root)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        const std::string owner = " " + std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid) + " " + std::to_string(status.st_mode & 07777);
        if (entry.is_symlink())
            entries.emplace(entry.path(), "link to " + fs::read_symlink(entry.path()).string());
        else if (entry.is_directory())
            entries.emplace(entry.path(), "folder" + owner);
        else
            entries.emplace(entry.path(), bytesOf(entry.path()) + owner);
    }
    return entries;
}

// A program's view of one machine in a folder of the given name: the built helper in its
// resources, an unpacked runtime, a file-system root, and a runner that runs the installer
// command itself (as root here, so the helper is root's group's) unless pkexec does.
struct HelperInstall {
    explicit HelperInstall(const std::string& folderName = "program", bool throughPkexec = false) {
        if (!throughPkexec) scope.emplace(runner);
        runner->executeCommands(true);
        const fs::path home = folder / folderName;
        system.fileSystemRoot = home / "root";
        system.runtimeRoot = home / "data" / "PacketLoggerHost";
        system.helperSource = home / "bundle" / std::string(PrivilegedHelperLocation::helperResourceName);
        fs::create_directories(system.helperSource->parent_path());
        fs::copy_file(*base::Resources::path("Pellucor", PrivilegedHelperLocation::helperResourceName), *system.helperSource);
        writeFile(system.installedPacketLoggerPath(), "#!/bin/sh\nexit 0\n", fs::perms(0755));
        writeFile(system.runtimeRoot / "Frameworks" / "Support.txt", "support\n", fs::perms(0664));
        writeFile(system.runtimeRoot / ".install-version", std::string(PacketLoggerCaptureService::runtimeInstallVersion));
    }

    void install() const { PacketLoggerCaptureService::installPrivilegedHelper(system); }

    base::Error installFailure() const {
        try {
            install();
        } catch (const base::Error& error) {
            return error;
        }
        ADD_FAILURE() << "the install succeeded";
        return base::Error("none");
    }

    // What the root holds after an earlier install: an older helper and a runtime copy with a
    // file the new runtime no longer has and a link.
    void installOlder() const {
        writeFile(system.helperInstallPath(), "older helper", fs::perms(0777));
        writeFile(system.helperRuntimeCopyPath() / "Resources" / "stale", "older", fs::perms(0644));
        fs::create_symlink("/etc/shadow", system.helperRuntimeCopyPath() / "Resources" / "packetlogger");
    }

    platform::testing::TemporaryDirectory folder;
    PacketLoggerSystem system;
    std::shared_ptr<RecordingPrivilegedRunner> runner = std::make_shared<RecordingPrivilegedRunner>();
    std::optional<platform::testing::ScopedPrivilegedRunner> scope;
};

// Runs the command after `change`, which stands for a process of the user that acts while the
// prompt waits for an answer.
class ChangingRunner final : public platform::PrivilegedRunner {
public:
    explicit ChangingRunner(std::function<void()> change) : change_(std::move(change)) {}
    PrivilegedRunResult run(const std::vector<std::string>& command) const override {
        change_();
        return executing_->run(command);
    }

private:
    std::function<void()> change_;
    std::shared_ptr<RecordingPrivilegedRunner> executing_ = [] {
        auto runner = std::make_shared<RecordingPrivilegedRunner>();
        runner->executeCommands(true);
        return runner;
    }();
};

const char* const asRoot = "the installer command runs as root (as CI runs the tests)";

std::string modeAndOwner(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid) + " " + std::to_string(status.st_mode & 07777);
}

TEST(PrivilegedHelperInstallerIntegrationTest, TheBuiltHelperAndTheRuntimeInstallFromFoldersOfAnyName) {
    ASSERT_EQ(::geteuid(), 0u) << asRoot;
    for (const std::string name : {"program", "it's", "say \"hi\"", "back\\slash", "two words", "a$(false)b", "a`false`b", "a;false"}) {
        HelperInstall h(name);
        h.installOlder();
        ASSERT_NO_THROW(h.install()) << name;
        const fs::path libexec = h.system.helperInstallPath().parent_path();
        const fs::path copy = h.system.helperRuntimeCopyPath();
        const std::map<fs::path, std::string> expected = {
            {h.system.helperInstallPath(), bytesOf(*h.system.helperSource) + " 0:0 " + std::to_string(04750)},
            {copy, "folder 0:0 " + std::to_string(0755)},
            {copy / "Resources", "folder 0:0 " + std::to_string(0755)},
            {copy / "Resources" / "packetlogger", "#!/bin/sh\nexit 0\n 0:0 " + std::to_string(0755)},
            {copy / "Frameworks", "folder 0:0 " + std::to_string(0755)},
            {copy / "Frameworks" / "Support.txt", "support\n 0:0 " + std::to_string(0644)},
            {copy / ".install-version", "1 0:0 " + std::to_string(0644)},
        };
        EXPECT_EQ(entriesBelow(libexec), expected) << name;
        EXPECT_TRUE(PacketLoggerCaptureService::isPrivilegedHelperInstalled(h.system)) << name;
        ASSERT_EQ(h.runner->commands().size(), 1u);
        EXPECT_EQ(h.runner->commands()[0].front(), platform::libexecProgramPath("mirelune-helper-installer-under-root").string());
    }
}

// What a process of the user could put in the helper's or the runtime's place while the prompt
// waits, and what the runtime may hold before the program looks. `secret` is a folder only root
// may read, holding the file "packetlogger".
TEST(PrivilegedHelperInstallerIntegrationTest, ASwappedFileIsRefusedAndNothingIsInstalled) {
    ASSERT_EQ(::geteuid(), 0u) << asRoot;
    using Path = std::function<fs::path(const PacketLoggerSystem&)>;
    struct Case {
        const char* name;
        Path swapped;
        std::function<void(const fs::path& swapped, const fs::path& secret)> swap;
        bool whileThePromptWaits;
        Path named;  // the file the refusal names
        std::string reason;
    };
    const auto otherBytes = [](const fs::path& file, const fs::path&) { writeFile(file, "\x7f" "ELF the user's own code", fs::perms(0755)); };
    const auto linkToSecretFile = [](const fs::path& file, const fs::path& secret) {
        fs::remove_all(file);
        fs::create_symlink(secret / "packetlogger", file);
    };
    const auto linkToSecretFolder = [](const fs::path& folder, const fs::path& secret) {
        fs::remove_all(folder);
        fs::create_symlink(secret, folder);
    };
    const Path helper = [](const PacketLoggerSystem& system) { return *system.helperSource; };
    const Path tool = [](const PacketLoggerSystem& system) { return system.installedPacketLoggerPath(); };
    const Path toolFolder = [](const PacketLoggerSystem& system) { return system.installedPacketLoggerPath().parent_path(); };
    const Path support = [](const PacketLoggerSystem& system) { return system.runtimeRoot / "Frameworks" / "Support.txt"; };
    const Case cases[] = {
        {"a helper of other bytes", helper, otherBytes, false, helper, ": is not the helper this build of Mirelune installs (its SHA-256 differs)"},
        {"the helper a link to a file only root may read", helper, linkToSecretFile, false, helper,
         ": is a symbolic link, not a file of the application bundle"},
        {"the tool of other bytes", tool, otherBytes, true, tool, ": is not the runtime file Mirelune read before it asked (its SHA-256 differs)"},
        {"the tool a link to a file only root may read", tool, linkToSecretFile, true, tool, ": is a symbolic link, not a file of the runtime"},
        {"the tool's folder a link to a folder only root may read", toolFolder, linkToSecretFolder, true, tool,
         ": is a symbolic link, not a file of the runtime"},
        {"a runtime file a link before the program looks", support, linkToSecretFile, false, support,
         ": is a symbolic link or a special file, not a plain file of the runtime"},
    };
    for (const auto& c : cases) {
        HelperInstall h;
        const fs::path secret = h.folder / "secret";
        writeFile(secret / "packetlogger", "root's secret", fs::perms(0600));
        fs::permissions(secret, fs::perms(0700));
        h.installOlder();
        const auto before = entriesBelow(h.system.fileSystemRoot);
        int asked = 0;
        const auto swap = [&] {
            ++asked;
            c.swap(c.swapped(h.system), secret);
        };
        std::optional<platform::testing::ScopedPrivilegedRunner> changing;
        if (c.whileThePromptWaits)
            changing.emplace(std::make_shared<ChangingRunner>(swap));
        else
            swap();

        const base::Error error = h.installFailure();
        EXPECT_EQ(error.domain(), "Mirelune") << c.name;
        EXPECT_EQ(error.code(), 1) << c.name;
        EXPECT_EQ(error.message(), "Failed to install privileged helper: " + c.named(h.system).string() + c.reason) << c.name;
        EXPECT_EQ(entriesBelow(h.system.fileSystemRoot), before) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
    }
}

TEST(PrivilegedHelperInstallerIntegrationTest, TheInstallerRefusesWrongArguments) {
    ASSERT_EQ(::geteuid(), 0u) << asRoot;
    HelperInstall h;
    const std::string installer = platform::libexecProgramPath("mirelune-helper-installer-under-root").string();
    const std::string installed = platform::libexecProgramPath("mirelune-helper-installer").string();
    const std::string helper = h.system.helperSource->string();
    const std::string runtime = h.system.runtimeRoot.string();
    const std::string root = h.system.fileSystemRoot.string();
    const std::string digest(64, '0');
    struct Case {
        const char* name;
        std::vector<std::string> command;
        PrivilegedRunResult result;
    };
    const std::string usage = "usage: mirelune-helper-installer HELPER RUNTIME-FOLDER [FILE SHA256]... (paths absolute, files inside the runtime)\n";
    const Case cases[] = {
        {"no runtime", {installer, root, helper}, {2, usage}},
        {"the caller's choice of group", {installer, root, helper, runtime, "100"}, {2, usage}},
        {"a relative root", {installer, "root", helper, runtime}, {2, usage}},
        {"a root given to the installed command", {installed, root, helper, runtime}, {2, usage}},
        {"a file without its digest", {installer, root, helper, runtime, "Resources/packetlogger"}, {2, usage}},
        {"a file outside the runtime", {installer, root, helper, runtime, "../bundle/siri-remote-helper", digest},
         {1, runtime + "/../bundle/siri-remote-helper: is not a plain file of the runtime\n"}},
        {"an absolute file", {installer, root, helper, runtime, "/etc/shadow", digest}, {1, "/etc/shadow: is not a plain file of the runtime\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.runner->run(c.command), c.result) << c.name;
        EXPECT_FALSE(fs::exists(h.system.fileSystemRoot / PrivilegedHelperLocation::helperRelativePath)) << c.name;
    }
}

// A folder of the root on the way to the helper that a link takes elsewhere: root writes nothing
// there, and what it points at is left as it was.
TEST(PrivilegedHelperInstallerIntegrationTest, ALinkOnTheWayToTheHelperIsRefusedAndNotFollowed) {
    ASSERT_EQ(::geteuid(), 0u) << asRoot;
    for (const std::string linked : {"usr", "usr/local/libexec", "usr/local/libexec/mirelune"}) {
        HelperInstall h;
        const fs::path elsewhere = h.folder / "elsewhere";
        writeFile(elsewhere / "kept", "kept", fs::perms(0644));
        const fs::path link = h.system.fileSystemRoot / linked;
        fs::create_directories(link.parent_path());
        fs::create_symlink(elsewhere, link);
        const auto before = entriesBelow(elsewhere);

        const base::Error error = h.installFailure();
        EXPECT_EQ(error.code(), 1) << linked;
        EXPECT_EQ(error.message(), "Failed to install privileged helper: " + link.string() + ": is a symbolic link, not a folder the install may write to")
            << linked;
        EXPECT_EQ(entriesBelow(elsewhere), before) << linked;
    }
}

// The program's own path to root: pkexec of the installer command (polkit grants root without a prompt).
TEST(PrivilegedHelperInstallerIntegrationTest, ThroughTheRealPkexecTheHelperInstallsAndASwappedOneIsRefused) {
    ASSERT_EQ(::geteuid(), 0u) << asRoot;
    platform::testing::PrivatePolkit polkit;
    {
        HelperInstall h("program", true);
        ASSERT_NO_THROW(h.install());
        EXPECT_TRUE(PacketLoggerCaptureService::isPrivilegedHelperInstalled(h.system));
        EXPECT_EQ(bytesOf(h.system.helperInstallPath()), bytesOf(*h.system.helperSource));
        EXPECT_EQ(modeAndOwner(h.system.helperToolPath()), "0:0 " + std::to_string(0755));
    }
    HelperInstall h("program", true);
    h.installOlder();
    const auto before = entriesBelow(h.system.fileSystemRoot);
    std::ofstream(*h.system.helperSource, std::ios::app) << "appended";
    const base::Error error = h.installFailure();
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.message(), "Failed to install privileged helper: " + h.system.helperSource->string() +
                                   ": is not the helper this build of Mirelune installs (its SHA-256 differs)");
    EXPECT_EQ(entriesBelow(h.system.fileSystemRoot), before);
}

// The helper runs for the group of the user pkexec asked, whatever group the program runs with.
TEST(PrivilegedHelperInstallerIntegrationTest, ThroughTheRealPkexecTheHelperIsForTheAskingUsersGroup) {
    ASSERT_EQ(::geteuid(), 0u) << asRoot;
    const uid_t nobody = 65534;
    const passwd* account = ::getpwuid(nobody);
    ASSERT_NE(account, nullptr) << "the system has the user nobody";
    ASSERT_NE(account->pw_gid, ::getgid());
    platform::testing::PrivatePolkit polkit(nobody);
    HelperInstall h("program", true);
    ASSERT_NO_THROW(h.install());
    EXPECT_EQ(modeAndOwner(h.system.helperInstallPath()), "0:" + std::to_string(account->pw_gid) + " " + std::to_string(04750));
    EXPECT_TRUE(PacketLoggerCaptureService::isPrivilegedHelperInstalled(h.system));
}

}  // namespace
}  // namespace pellucor
