#include <platform/LoginItem.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::LoginItem;
using platform::LoginItemStatus;
using platform::testing::writeFile;

namespace {

std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a tool to its end; its exit status and what it printed.
std::pair<int, std::string> runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(20000)) return {-1, program.toStdString() + " did not run"};
    return {process.exitCode(), process.readAll().toStdString()};
}

// Takes away this thread's power to write where the file modes forbid it (which a test run as
// root has), so a read-only folder is read-only.
class ScopedWithoutFileOverride {
public:
    ScopedWithoutFileOverride() {
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &header_, reduced);
    }
    ~ScopedWithoutFileOverride() { ::syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

class XdgAutostartLoginItemIntegrationTest : public ::testing::Test {
protected:
    platform::testing::ScopedHome home;
    platform::testing::ScopedEnvironment configHome{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    fs::path entry = LoginItem::autostartEntryPath();
};

}  // namespace

TEST(LoginItemTest, QuotesAProgramPathAsOneExecArgument) {
    struct Case {
        std::string path;
        std::string value;
    };
    const Case cases[] = {
        {"/usr/bin/mirelune", "\"/usr/bin/mirelune\""},
        {"/opt/my apps/mirelune", "\"/opt/my apps/mirelune\""},
        {"/opt/$HOME/m", "\"/opt/\\\\$HOME/m\""},
        {"/a\"b`c", "\"/a\\\\\"b\\\\`c\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/100%/m", "\"/100%%/m\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::desktopEntryExecArgument(c.path), c.value);
    }
}

TEST_F(XdgAutostartLoginItemIntegrationTest, RegistersAnEntryTheDesktopAccepts) {
    EXPECT_EQ(entry, home.path() / "config" / "autostart" / "mirelune.desktop");
    const auto item = LoginItem::xdgAutostart("/opt/Mirelune/bin/mirelune");
    EXPECT_EQ(item->status(), LoginItemStatus::notRegistered);
    item->registerItem();

    EXPECT_EQ(fileText(entry),
              "[Desktop Entry]\nType=Application\nName=Mirelune\nExec=\"/opt/Mirelune/bin/mirelune\"\nTerminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    struct stat info {};
    ASSERT_EQ(::stat(entry.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1) << "no temporary file is left";

    const auto [status, output] = runTool("desktop-file-validate", {QString::fromStdString(entry.string())});
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "");
}

TEST_F(XdgAutostartLoginItemIntegrationTest, TheEntryStartsAProgramWhosePathNeedsQuoting) {
    const fs::path folder = home.path() / "my $HOME apps";
    fs::create_directories(folder);
    const fs::path marker = home.path() / "started";
    const fs::path script = folder / "mirelune";
    writeFile(script, "#!/bin/sh\necho \"$0\" > '" + marker.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);

    LoginItem::xdgAutostart(script)->registerItem();
    const auto [status, output] = runTool("gio", {"launch", QString::fromStdString(entry.string())});
    EXPECT_EQ(status, 0) << output;
    ASSERT_TRUE(platform::testing::eventually([&] { return fs::exists(marker) && !fileText(marker).empty(); }));
    EXPECT_EQ(fileText(marker), script.string() + "\n");
}

// An upgrade replaces the running program's file: the kernel's link then names the old file with
// " (deleted)", and the entry must start the file installed now.
TEST_F(XdgAutostartLoginItemIntegrationTest, AfterAnUpgradeTheEntryNamesTheInstalledProgram) {
    const fs::path program = home.path() / "bin" / "mirelune";
    fs::create_directories(program.parent_path());
    fs::copy_file("/bin/sleep", program);
    QProcess running;
    running.start(QString::fromStdString(program.string()), {"300"});
    ASSERT_TRUE(running.waitForStarted(30000));
    const fs::path link = "/proc/" + std::to_string(running.processId()) + "/exe";
    EXPECT_EQ(platform::installedProgramPath(fs::read_symlink(link)), program);

    fs::copy_file("/bin/sleep", program.string() + ".new");
    fs::rename(program.string() + ".new", program);
    const fs::path replaced = fs::read_symlink(link);
    EXPECT_EQ(replaced, program.string() + " (deleted)");
    EXPECT_EQ(platform::installedProgramPath(replaced), program);
    LoginItem::xdgAutostart(platform::installedProgramPath(replaced))->registerItem();
    EXPECT_NE(fileText(entry).find("Exec=\"" + program.string() + "\"\n"), std::string::npos) << fileText(entry);

    fs::remove(program);
    EXPECT_EQ(platform::installedProgramPath(replaced), fs::path());
    EXPECT_THROW(LoginItem::xdgAutostart(platform::installedProgramPath(replaced))->registerItem(), base::Error);
    platform::testing::stopProcess(running);
}

TEST_F(XdgAutostartLoginItemIntegrationTest, StatusFollowsTheEntryAndUnregisterRemovesIt) {
    const auto item = LoginItem::xdgAutostart("/usr/bin/mirelune");
    item->registerItem();
    EXPECT_EQ(item->status(), LoginItemStatus::enabled);

    struct Case {
        const char* name;
        std::string text;
        LoginItemStatus status;
    };
    const Case cases[] = {
        {"hidden by the desktop", fileText(entry) + "Hidden=true\n", LoginItemStatus::notRegistered},
        {"switched off in the session settings", "[Desktop Entry]\nType=Application\nX-GNOME-Autostart-enabled=false\n",
         LoginItemStatus::notRegistered},
        {"not an entry", "Exec=/usr/bin/mirelune\n", LoginItemStatus::notRegistered},
        {"hidden false", "[Desktop Entry]\nType=Application\nHidden=false\n", LoginItemStatus::enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(entry, c.text);
        EXPECT_EQ(item->status(), c.status);
    }

    item->unregisterItem();
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(item->status(), LoginItemStatus::notRegistered);
    EXPECT_NO_THROW(item->unregisterItem()) << "a missing entry counts as unregistered";
}

TEST_F(XdgAutostartLoginItemIntegrationTest, AReadOnlyFolderGivesTheSystemsReason) {
    fs::create_directories(entry.parent_path());
    fs::permissions(entry.parent_path(), fs::perms(0555));
    const auto item = LoginItem::xdgAutostart("/usr/bin/mirelune");
    {
        ScopedWithoutFileOverride readOnly;
        try {
            item->registerItem();
            ADD_FAILURE() << "register wrote into a read-only folder";
        } catch (const base::Error& error) {
            EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos) << error.what();
        }
    }
    EXPECT_FALSE(fs::exists(entry));
    fs::permissions(entry.parent_path(), fs::perms(0755));
}
