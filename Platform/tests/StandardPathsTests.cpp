/*
 * Checks which folders the StandardPaths functions give for a set of environment variables, and
 * which folders are accepted as a private temporary directory. Each test works in a temporary home
 * and overrides variables through scoped objects, which must stay alive while the paths are asked
 * for. The private directory tests put something at the path the folder will have, make the call,
 * then inspect the path again to see that a refused entry was left as it was.
 */
#include <platform/StandardPaths.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace StandardPaths = platform::StandardPaths;
using platform::testing::ScopedEnvironment;
using platform::testing::ScopedHome;

namespace {

// Read from the user database rather than from HOME, so the expected value holds while a test
// unsets or changes that variable.
fs::path passwdHome() { return ::getpwuid(::getuid())->pw_dir; }

}  // namespace

TEST(StandardPathsTest, FollowsTheXdgRules) {
    ScopedHome home;
    const fs::path h = home.path();
    struct Case {
        const char* name;
        std::optional<std::string> homeVariable;  // "<home>" stands for the temporary home
        std::optional<std::string> xdgValue;      // every XDG_*_HOME and XDG_RUNTIME_DIR
        bool expectVariables;                     // the XDG values win
        bool expectPasswdHome;
    };
    const Case cases[] = {
        {"absolute variables win", "<home>", "<home>/elsewhere", true, false},
        {"unset variables give the home defaults", "<home>", std::nullopt, false, false},
        {"relative variables are ignored", "<home>", "relative/path", false, false},
        {"empty variables are ignored", "<home>", "", false, false},
        {"without HOME the passwd home is used", std::nullopt, std::nullopt, false, true},
        {"a relative HOME is ignored", "some/where", std::nullopt, false, true},
    };
    // The placeholder counts only at the start of a value and is six characters long: with a home
    // of /tmp/h, "<home>/elsewhere" becomes /tmp/h/elsewhere. An absent value stays absent and an
    // empty one stays empty, since the table treats these as separate cases.
    auto expand = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
        if (!value || value->rfind("<home>", 0) != 0) return value;
        return h.string() + value->substr(6);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment homeVariable("HOME", expand(c.homeVariable));
        const auto xdg = expand(c.xdgValue);
        // Absolute values get one folder per variable; the others are given as they are.
        auto variable = [&](const char* folder) -> std::optional<std::string> {
            // In the first row /data is added to <home>/elsewhere, so each function must read its
            // own variable to pass. In the relative row all five variables hold the same
            // "relative/path".
            if (xdg && c.expectVariables) return *xdg + folder;
            return xdg;
        };
        ScopedEnvironment data("XDG_DATA_HOME", variable("/data"));
        ScopedEnvironment config("XDG_CONFIG_HOME", variable("/config"));
        ScopedEnvironment state("XDG_STATE_HOME", variable("/state"));
        ScopedEnvironment cache("XDG_CACHE_HOME", variable("/cache"));
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", variable("/run"));

        const fs::path expectedHome = c.expectPasswdHome ? passwdHome() : h;
        EXPECT_EQ(StandardPaths::home(), expectedHome);
        if (c.expectVariables) {
            EXPECT_EQ(StandardPaths::dataHome(), h / "elsewhere/data");
            EXPECT_EQ(StandardPaths::configHome(), h / "elsewhere/config");
            EXPECT_EQ(StandardPaths::stateHome(), h / "elsewhere/state");
            EXPECT_EQ(StandardPaths::cacheHome(), h / "elsewhere/cache");
            EXPECT_EQ(StandardPaths::runtimeDirectory(), h / "elsewhere/run");
        } else {
            EXPECT_EQ(StandardPaths::dataHome(), expectedHome / ".local/share");
            EXPECT_EQ(StandardPaths::configHome(), expectedHome / ".config");
            EXPECT_EQ(StandardPaths::stateHome(), expectedHome / ".local/state");
            EXPECT_EQ(StandardPaths::cacheHome(), expectedHome / ".cache");
            // The runtime directory has no default below the home: unset, relative and empty
            // values all give no path.
            EXPECT_EQ(StandardPaths::runtimeDirectory(), std::nullopt);
        }
    }
}

TEST(StandardPathsIntegrationTest, PrivateTemporaryDirectoryIsTheUsersAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;  // given the path the folder will have
        bool accepted;
    };
    // Folders are given their mode by chmod after creation because the mode create_directory
    // leaves depends on the umask. 0750 adds only reading and searching for the group, and that is
    // already refused.
    const Case cases[] = {
        {"missing: created", [](const fs::path&) {}, true},
        {"existing 0700 folder", [](const fs::path& p) { fs::create_directory(p); ::chmod(p.c_str(), 0700); }, true},
        {"folder open to the group", [](const fs::path& p) { fs::create_directory(p); ::chmod(p.c_str(), 0750); }, false},
        {"folder open to everyone", [](const fs::path& p) { fs::create_directory(p); ::chmod(p.c_str(), 0777); }, false},
        {"a plain file", [](const fs::path& p) { std::ofstream(p) << "x"; }, false},
        {"a symbolic link to a private folder",
         [](const fs::path& p) {
             // The target is a 0700 folder that would be accepted by itself, so only the link can
             // be the reason for the refusal.
             fs::create_directory(p.parent_path() / "target");
             ::chmod((p.parent_path() / "target").c_str(), 0700);
             fs::create_directory_symlink(p.parent_path() / "target", p);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each row, so that what one row prepares is not found by the next.
        ScopedHome home;
        const fs::path expected = home.path() / "run" / "Mirelune-Test";
        c.prepare(expected);
        struct stat before {};
        // lstat describes a symbolic link itself, where stat would follow it and report the target
        // folder. In the "missing" row it fails and leaves existed false, which matters only to
        // refused rows.
        const bool existed = ::lstat(expected.c_str(), &before) == 0;

        if (c.accepted) {
            EXPECT_EQ(StandardPaths::privateTemporaryDirectory("Mirelune-Test"), expected);
            struct stat status {};
            ASSERT_EQ(::lstat(expected.c_str(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 0777, 0700u);
        } else {
            EXPECT_THROW(StandardPaths::privateTemporaryDirectory("Mirelune-Test"), base::Error);
            struct stat after {};
            ASSERT_EQ(::lstat(expected.c_str(), &after), 0);
            EXPECT_TRUE(existed);
            // st_mode holds the file type as well as the permissions, so equal values also show
            // that the plain file or the link was not replaced by a folder.
            EXPECT_EQ(after.st_mode, before.st_mode);  // refused, never repaired
        }
    }
}

TEST(StandardPathsIntegrationTest, PrivateTemporaryDirectoryOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a folder to another user";
    ScopedHome home;
    const fs::path path = home.path() / "run" / "Mirelune-Test";
    fs::create_directory(path);
    ::chmod(path.c_str(), 0700);
    // The folder already has mode 0700, so its owner is the only thing left to refuse. The check
    // of st_uid below shows that it was not taken over either.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_THROW(StandardPaths::privateTemporaryDirectory("Mirelune-Test"), base::Error);
    struct stat status {};
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
}

TEST(StandardPathsIntegrationTest, PrivateTemporaryDirectoryFallsBackToTheCacheHome) {
    ScopedHome home;
    // With the variable unset there is no runtime directory, so the folder belongs below .cache.
    // The test makes no such folder itself, so the call has to.
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(StandardPaths::privateTemporaryDirectory("Mirelune-Test"), home.path() / ".cache" / "Mirelune-Test");
    EXPECT_TRUE(fs::is_directory(home.path() / ".cache" / "Mirelune-Test"));
}
