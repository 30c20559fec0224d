#include <sondrift/AudioDriverInstaller.h>

#include <platform/ExecutableFile.h>
#include <platform/testing/PrivatePolkit.h>
#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/Localizer.h>
#include <base/Resources.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace sondrift {
namespace {

namespace fs = std::filesystem;
using platform::PrivilegedRunResult;
using platform::testing::RecordingPrivilegedRunner;

const std::string moduleName = fs::path(MireluneAudioIdentity::modulePath).filename();
const std::string definitionName = fs::path(MireluneAudioIdentity::installPath).filename();

std::string fileName(std::string_view installed) { return fs::path(installed).filename(); }

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeModedFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0600)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

fs::path under(const fs::path& root, std::string_view installed) { return root / fs::path(installed).relative_path(); }

// Every file below `root`, by path, with its contents.
std::map<fs::path, std::string> filesBelow(const fs::path& root) {
    std::map<fs::path, std::string> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.emplace(entry.path(), entry.is_regular_file() ? contents(entry.path()) : "(not a file)");
    return files;
}

// A copy of the built bundle in a folder of the given name, and a destination root, with a
// recording runner installed for the scope unless pkexec runs. No sound server answers, so the
// session is left alone.
struct InstallerHarness {
    explicit InstallerHarness(const std::string& folderName = "bundle", bool throughPkexec = false) : bundle(folder / folderName / "MireluneAudio") {
        if (!throughPkexec) scope.emplace(runner);
        fs::create_directories(bundle);
        for (const std::string_view installed : MireluneAudioIdentity::installedPaths)
            fs::copy_file(*builtBundle / fileName(installed), bundle / fileName(installed));
    }

    AudioDriverInstaller::SessionSource install() { return platform::testing::run(installer.install()); }

    base::Error installFailure() {
        try {
            install();
        } catch (const base::Error& error) {
            return error;
        }
        ADD_FAILURE() << "the install succeeded";
        return base::Error("none");
    }

    const std::optional<fs::path> builtBundle = base::Resources::path("Sondrift", MireluneAudioIdentity::bundledDriverResourceName);
    platform::testing::ScopedHome home;
    platform::testing::ScopedEnvironment noServer{"PULSE_SERVER", "unix:" + (home.path() / "nowhere").string()};
    platform::testing::TemporaryDirectory folder;
    fs::path bundle;
    fs::path root = folder / "root";
    std::shared_ptr<RecordingPrivilegedRunner> runner = std::make_shared<RecordingPrivilegedRunner>();
    std::optional<platform::testing::ScopedPrivilegedRunner> scope;
    AudioDriverInstaller installer{root, bundle};
};

const char* const needsRoot = "the installer command runs as root (as CI runs the tests)";

// The privileged step for real: the installer command run as root into a temporary root.
TEST(AudioDriverInstallerIntegrationTest, TheBuiltBundleInstallsFromAFolderOfAnyName) {
    ASSERT_EQ(::geteuid(), 0u) << needsRoot;
    for (const std::string name : {"bundle", "it's", "say \"hi\"", "back\\slash", "two words", "a$(false)b", "a`false`b", "a;false"}) {
        InstallerHarness h(name);
        h.runner->executeCommands(true);
        // An older install is replaced, not merged or kept.
        writeModedFile(under(h.root, MireluneAudioIdentity::modulePath), "older module", fs::perms(0777));
        ASSERT_NO_THROW(h.install()) << name;
        EXPECT_EQ(h.runner->commands(), (std::vector<std::vector<std::string>>{
                                             {platform::libexecProgramPath("mirelune-microphone-installer-under-root").string(), h.root.string(),
                                              h.bundle.string()}}));
        std::map<fs::path, std::string> expected;
        for (const std::string_view installed : MireluneAudioIdentity::installedPaths) {
            const fs::path target = under(h.root, installed);
            expected.emplace(target, contents(h.bundle / fileName(installed)));
            struct stat status {};
            ASSERT_EQ(::lstat(target.c_str(), &status), 0) << name;
            EXPECT_EQ(status.st_uid, 0u) << name;
            EXPECT_EQ(status.st_mode & 07777, 0644u) << name;
        }
        EXPECT_EQ(filesBelow(h.root), expected) << name;
        EXPECT_TRUE(h.installer.isInstalled()) << name;
    }
}

// What a process of the user could put in the bundle between the check and the prompt's answer.
TEST(AudioDriverInstallerIntegrationTest, ASwappedBundleFileIsRefusedAndNothingIsInstalled) {
    ASSERT_EQ(::geteuid(), 0u) << needsRoot;
    struct Case {
        const char* name;
        std::string_view swapped;
        std::function<void(const fs::path& file, const fs::path& secret)> swap;
        std::string reason;
    };
    const auto otherBytes = [](const fs::path& file, const fs::path&) { writeModedFile(file, "\x7f" "ELF the user's own code", fs::perms(0755)); };
    const auto linkToSecret = [](const fs::path& file, const fs::path& secret) {
        fs::remove(file);
        fs::create_symlink(secret, file);
    };
    const std::string differs = ": is not the file this build of Mirelune installs (its SHA-256 differs)";
    const Case cases[] = {
        {"a module of other bytes", MireluneAudioIdentity::modulePath, otherBytes, differs},
        {"the module a link to a file only root may read", MireluneAudioIdentity::modulePath, linkToSecret,
         ": is a symbolic link, not a file of the bundle"},
        {"the definition a link", MireluneAudioIdentity::installPath, linkToSecret, ": is a symbolic link, not a file of the bundle"},
        {"the last drop-in of other bytes", MireluneAudioIdentity::pipeWireDropInPath, otherBytes, differs},
    };
    for (const auto& c : cases) {
        InstallerHarness h;
        h.runner->executeCommands(true);
        const fs::path secret = h.folder / "secret";
        writeModedFile(secret, "root's secret", fs::perms(0600));
        for (const std::string_view installed : MireluneAudioIdentity::installedPaths)
            writeModedFile(under(h.root, installed), "older " + fileName(installed), fs::perms(0644));
        const auto before = filesBelow(h.root);
        const fs::path file = h.bundle / fileName(c.swapped);
        c.swap(file, secret);

        const base::Error error = h.installFailure();
        EXPECT_EQ(error.code(), 1) << c.name;
        EXPECT_EQ(error.message(), base::formatLocalized(base::Localizer::string("Sondrift", "Sondrift.FailedToInstallDriverFormat"),
                                                         {file.string() + c.reason}))
            << c.name;
        EXPECT_EQ(filesBelow(h.root), before) << c.name;
    }
}

// A folder of the root on the way to a target that a link takes elsewhere: root writes nothing
// there, and the file it points at is left as it was.
TEST(AudioDriverInstallerIntegrationTest, ALinkOnTheWayToATargetIsRefusedAndNotFollowed) {
    ASSERT_EQ(::geteuid(), 0u) << needsRoot;
    const fs::path definitionFolder = fs::path(MireluneAudioIdentity::installPath).parent_path().relative_path();
    for (const fs::path& linked : {definitionFolder, definitionFolder.parent_path().parent_path()}) {
        InstallerHarness h;
        h.runner->executeCommands(true);
        const fs::path elsewhere = h.folder / "elsewhere";
        const fs::path pointedAt = (elsewhere / definitionFolder.lexically_relative(linked) / definitionName).lexically_normal();
        writeModedFile(pointedAt, "the system's own definition", fs::perms(0644));
        const fs::path link = h.root / linked;
        fs::create_directories(link.parent_path());
        fs::create_symlink(elsewhere, link);

        const base::Error error = h.installFailure();
        EXPECT_EQ(error.code(), 1) << linked;
        EXPECT_EQ(error.message(), base::formatLocalized(base::Localizer::string("Sondrift", "Sondrift.FailedToInstallDriverFormat"),
                                                         {link.string() + ": is a symbolic link, not a folder the install may write to"}))
            << linked;
        EXPECT_EQ(filesBelow(elsewhere), (std::map<fs::path, std::string>{{pointedAt, "the system's own definition"}})) << linked;
    }
}

// Only the installer's test build takes a root; the installed command installs below "/" alone.
TEST(AudioDriverInstallerIntegrationTest, TheInstallerCommandRefusesWrongArguments) {
    ASSERT_EQ(::geteuid(), 0u) << needsRoot;
    InstallerHarness h;
    h.runner->executeCommands(true);
    const std::string underRoot = platform::libexecProgramPath("mirelune-microphone-installer-under-root").string();
    const std::string installed = platform::libexecProgramPath("mirelune-microphone-installer").string();
    const PrivilegedRunResult usage{2, "usage: mirelune-microphone-installer BUNDLE-FOLDER (absolute)\n"};
    struct Case {
        const char* name;
        std::vector<std::string> command;
    };
    const Case cases[] = {
        {"a root given to the installed command", {installed, h.bundle.string(), h.root.string()}},
        {"no bundle", {underRoot, h.root.string()}},
        {"a relative root", {underRoot, "root", h.bundle.string()}},
        {"a relative bundle", {underRoot, h.root.string(), "MireluneAudio"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.runner->run(c.command), usage) << c.name;
        EXPECT_TRUE(filesBelow(h.root).empty()) << c.name;
    }
}

// A pipe put in a file's place after the program looked (it checks before it asks for rights)
// must not hold the root command up.
TEST(AudioDriverInstallerIntegrationTest, TheInstallerCommandRefusesAPipeWithoutWaitingOnIt) {
    ASSERT_EQ(::geteuid(), 0u) << needsRoot;
    InstallerHarness h;
    h.runner->executeCommands(true);
    const fs::path file = h.bundle / fileName(MireluneAudioIdentity::pulseAudioDropInPath);
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(h.runner->run(h.installer.installCommand(h.bundle)), (PrivilegedRunResult{1, file.string() + ": is not a plain file of the bundle\n"}));
    EXPECT_TRUE(filesBelow(h.root).empty());
}

// The program's own path to root: pkexec of the installer command (polkit grants root without a prompt).
TEST(AudioDriverInstallerIntegrationTest, ThroughTheRealPkexecTheBundleInstallsAndASwappedFileIsRefused) {
    ASSERT_EQ(::geteuid(), 0u) << needsRoot;
    platform::testing::PrivatePolkit polkit;
    {
        InstallerHarness h("bundle", true);
        ASSERT_NO_THROW(h.install());
        EXPECT_TRUE(h.installer.isInstalled());
        EXPECT_EQ(contents(under(h.root, MireluneAudioIdentity::modulePath)), contents(h.bundle / moduleName));
    }
    InstallerHarness h("bundle", true);
    std::ofstream(h.bundle / definitionName, std::ios::app) << "pcm.other { type hw }\n";
    const base::Error error = h.installFailure();
    EXPECT_EQ(error.code(), 1);
    EXPECT_NE(error.message().find((h.bundle / definitionName).string() + ": is not the file this build of Mirelune installs"), std::string::npos)
        << error.message();
    EXPECT_TRUE(filesBelow(h.root).empty());
}

TEST(AudioDriverInstallerTest, AnIncompleteBundleIsMissingAndRunsNothing) {
    struct Case {
        const char* name;
        std::function<void(InstallerHarness&)> damage;
    };
    const Case cases[] = {
        {"no folder", [](InstallerHarness& h) { fs::remove_all(h.bundle); }},
        {"no module", [](InstallerHarness& h) { fs::remove(h.bundle / moduleName); }},
        {"no definition", [](InstallerHarness& h) { fs::remove(h.bundle / definitionName); }},
        {"no PulseAudio drop-in", [](InstallerHarness& h) { fs::remove(h.bundle / fileName(MireluneAudioIdentity::pulseAudioDropInPath)); }},
        {"no PipeWire drop-in", [](InstallerHarness& h) { fs::remove(h.bundle / fileName(MireluneAudioIdentity::pipeWireDropInPath)); }},
        {"a folder in the module's place", [](InstallerHarness& h) { fs::remove(h.bundle / moduleName); fs::create_directory(h.bundle / moduleName); }},
    };
    for (const auto& c : cases) {
        InstallerHarness h;
        c.damage(h);
        const base::Error error = h.installFailure();
        EXPECT_EQ(error.domain(), "Mirelune") << c.name;
        EXPECT_EQ(error.code(), 404) << c.name;
        EXPECT_EQ(error.message(), base::Localizer::string("Sondrift", "Sondrift.DriverBundleMissingError")) << c.name;
        EXPECT_TRUE(h.runner->commands().empty()) << c.name;
    }
}

TEST(AudioDriverInstallerTest, AFailedRunBecomesAnErrorWithItsExitStatus) {
    struct Case {
        PrivilegedRunResult result;
        std::string message;
    };
    const Case cases[] = {
        {{126, "Request dismissed\n"}, base::Localizer::string("Platform", "Platform.PrivilegeRequestDismissed")},
        {{127, "  Not authorized\n\nThis incident has been reported.\n"}, base::Localizer::string("Platform", "Platform.PrivilegesNotGranted")},
        {{1, "  cp: no space left\n"}, "cp: no space left"},
        {{1, "cp: bad \xff\xfe"}, base::formatLocalized(base::Localizer::string("Platform", "Platform.PrivilegedCommandFailedFormat"), {"1"})},
    };
    for (const auto& c : cases) {
        InstallerHarness h;
        h.runner->script(c.result);
        const base::Error error = h.installFailure();
        EXPECT_EQ(error.domain(), "Mirelune");
        EXPECT_EQ(error.code(), c.result.exitStatus);
        EXPECT_EQ(error.message(),
                  base::formatLocalized(base::Localizer::string("Sondrift", "Sondrift.FailedToInstallDriverFormat"), {c.message}));
    }
}

TEST(AudioDriverInstallerTest, ARunnerThatCannotLaunchPassesItsErrorOn) {
    InstallerHarness h;
    h.runner->failLaunch("pkexec: not found");
    EXPECT_EQ(h.installFailure().message(), "pkexec: not found");
}

TEST(AudioDriverInstallerTest, OnlyAProtectedCompleteInstallCounts) {
    struct Case {
        std::string name;
        std::string_view missing;  // none when empty
        fs::perms mode;
        uid_t owner;
        bool installed;
    };
    std::vector<Case> cases = {
        {"every file of root, 0644", {}, fs::perms(0644), 0, true},
        {"owned by a user", {}, fs::perms(0644), 65534, false},
        {"group-writable", {}, fs::perms(0664), 0, false},
        {"writable by others", {}, fs::perms(0646), 0, false},
    };
    for (const std::string_view installed : MireluneAudioIdentity::installedPaths) cases.push_back({"without " + fileName(installed), installed, fs::perms(0644), 0, false});
    ASSERT_EQ(::geteuid(), 0u) << "files of root and of others are made by chown, so this runs as root (as CI does)";
    for (const auto& c : cases) {
        InstallerHarness h;
        for (const std::string_view installed : MireluneAudioIdentity::installedPaths) {
            if (installed == c.missing) continue;
            const fs::path path = under(h.root, installed);
            writeModedFile(path, "x", c.mode);
            ASSERT_EQ(::chown(path.c_str(), c.owner, 0), 0);
        }
        EXPECT_EQ(h.installer.isInstalled(), c.installed) << c.name;
    }
}

TEST(AudioDriverInstallerTest, WithoutASoundServerTheSessionIsLeftAlone) {
    InstallerHarness h;
    EXPECT_EQ(h.install(), AudioDriverInstaller::SessionSource::noSoundServer);
}

TEST(AudioDriverInstallerTest, TheBuiltPlugInIsAResourceOfTheLibrary) {
    const auto folder = base::Resources::path("Sondrift", MireluneAudioIdentity::bundledDriverResourceName);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::is_regular_file(*folder / moduleName));
    EXPECT_NE(contents(*folder / definitionName).find("pcm.mirelune {"), std::string::npos);
}

}  // namespace
}  // namespace sondrift
