/*
 * Writes GNOME background settings to a temporary keyfile store and checks which picture the
 * desktop workspace finds there. Each answer is read in a forked child and comes back through a
 * pipe as the path or "none". The fixture points GSETTINGS_BACKEND and XDG_CONFIG_HOME at its own
 * folder, for the gsettings command and the child alike, so the user's settings are neither read
 * nor changed.
 */
#include <platform/testing/DesktopWorkspace.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

using platform::testing::runCommand;
using platform::testing::ScopedEnvironment;
using platform::testing::TemporaryDirectory;

// GIO keeps its settings backend and schema list for the life of a process, so every answer is
// read in a child of its own, under the environment the test set.
std::string desktopImageInChild() {
    int ends[2];
    if (::pipe(ends) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // Built only in the child: in the parent it would fix the settings backend for the later
        // answers too.
        const platform::testing::DesktopWorkspace workspace(std::vector<std::filesystem::path>{});
        const auto path = workspace.desktopImagePath(platform::Rect{{0, 0}, {1920, 1080}});
        const std::string answer = path ? path->string() : "none";
        // A short write turns into exit status 1. The child leaves through _exit, so it does not
        // run the exit handlers or flush the buffers it copied from the test process.
        const auto written = ::write(ends[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    std::string answer;
    char buffer[512];
    // Reading ends when no writing end is open any more, which is why the parent closes its own
    // copy first.
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An abort inside the child ends it by a signal and so shows up here as "child failed", not as
    // a missing picture.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return answer;
}

class DesktopImagePathIntegrationTest : public ::testing::Test {
protected:
    // The value reaches gsettings as a quoted string: `default` is passed as "'default'", where
    // the shell strips the outer quotes and gsettings parses the inner ones. It must therefore
    // hold no quotes itself.
    void set(const std::string& schema, const std::string& key, const std::string& value) {
        const auto result = runCommand("GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME='" + config.path().string() + "' gsettings set " + schema +
                                       " " + key + " \"'" + value + "'\"");
        ASSERT_EQ(result.exitStatus, 0) << result.output;
    }

    // Declared before configHome, which takes its path: members are initialised in the order of
    // declaration.
    TemporaryDirectory config;
    TemporaryDirectory pictures;
    ScopedEnvironment backend{"GSETTINGS_BACKEND", "keyfile"};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().string()};
};

TEST_F(DesktopImagePathIntegrationTest, ReadsTheBackgroundSettingOfTheCurrentScheme) {
    const auto light = pictures / "light picture.png";
    const auto dark = pictures / "dark.png";
    std::ofstream(light) << "png";
    std::ofstream(dark) << "png";
    // The space is written as %20, so the first case passes only if the address is decoded.
    const std::string lightURI = "file://" + (pictures.path() / "light%20picture.png").string();
    const std::string darkURI = "file://" + dark.string();
    struct Case {
        const char* name;
        std::string pictureURI, darkPictureURI, colorScheme;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a file address gives its path", lightURI, "", "default", light.string()},
        {"prefer-dark takes the dark picture", lightURI, darkURI, "prefer-dark", dark.string()},
        {"the light scheme keeps the picture", lightURI, darkURI, "prefer-light", light.string()},
        {"prefer-dark without a dark picture keeps the picture", lightURI, "", "prefer-dark", light.string()},
        {"a web address counts for nothing", "http://example.com/picture.png", "", "default", "none"},
        {"a missing file counts for nothing", "file://" + (pictures / "gone.png").string(), "", "default", "none"},
        {"a remote host's file counts for nothing", "file://elsewhere" + dark.string(), "", "default", "none"},
        {"no picture at all", "", "", "default", "none"},
    };
    // Each round sets all three keys, so nothing carries over from the case before.
    for (const auto& c : cases) {
        set("org.gnome.desktop.background", "picture-uri", c.pictureURI);
        set("org.gnome.desktop.background", "picture-uri-dark", c.darkPictureURI);
        set("org.gnome.desktop.interface", "color-scheme", c.colorScheme);
        EXPECT_EQ(desktopImageInChild(), c.expected) << c.name;
    }
}

TEST_F(DesktopImagePathIntegrationTest, WithoutTheSchemaThereIsNoPictureAndNoAbort) {
    TemporaryDirectory empty;
    // Both schema search paths lead to an empty folder and the extra schema folder is unset, so
    // the background schema cannot be found in any of them.
    const ScopedEnvironment dataDirs("XDG_DATA_DIRS", empty.path().string());
    const ScopedEnvironment dataHome("XDG_DATA_HOME", empty.path().string());
    const ScopedEnvironment schemaDir("GSETTINGS_SCHEMA_DIR", std::nullopt);
    EXPECT_EQ(desktopImageInChild(), "none");
}

}  // namespace
