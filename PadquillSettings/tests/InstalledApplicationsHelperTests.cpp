/*
 * Writes small desktop entries into temporary folders and checks which of them the helper lists,
 * in what order, and under which name an ID is shown. The fixture's tests write files first and
 * then hand folders() to the helper, so the order of that list is part of what they check. The
 * last test needs no files: it takes one InstalledApp through JSON, equality and hashing.
 */
#include <padquillsettings/InstalledApplicationsHelper.h>

#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <gtest/gtest.h>

#include <fstream>

namespace padquillsettings {
namespace {

namespace Helper = InstalledApplicationsHelper;
using platform::testing::TemporaryDirectory;

// The extra text lands inside the same group, after Exec, so it has to be whole lines that end in
// a newline.
std::string shown(const std::string& name, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + extra;
}

// Two application folders of small entries; `valid` ones must satisfy desktop-file-validate.
class InstalledApplicationsTest : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the validator reads a
    // complete file. The path goes to the command in single quotes and must not contain one
    // itself.
    void write(const std::filesystem::path& folder, const std::string& file, const std::string& text, bool valid) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / file) << text;
        if (valid) {
            const auto check = platform::testing::runCommand("desktop-file-validate '" + (folder / file).string() + "'");
            EXPECT_EQ(check.exitStatus, 0) << file << ": " << check.output;
        }
    }
    // Order is priority: an entry in `first` hides one with the same file name in `second`. The
    // middle folder is not created, so each listing also has to cope with a missing folder.
    std::vector<std::filesystem::path> folders() const { return {first, root / "missing", second}; }

    // Must stay above the two paths, since members are initialised in declaration order and both
    // are built from it.
    TemporaryDirectory root;
    std::filesystem::path first = root / "local/share/applications";
    std::filesystem::path second = root / "share/applications";
};

TEST_F(InstalledApplicationsTest, ListsTheShownEntriesSortedByName) {
    // The expected order depends on the locale: German collation puts "Äpfel" between "Able" and
    // "Bee", while plain byte order would put it after "Zebra".
    base::setCollationLocale("de_DE");
    struct Case {
        std::filesystem::path folder;
        const char* file;
        std::string text;
        bool valid;
    };
    // Six of the eleven files survive. "Both (second)" is hidden by the first folder, and Upper,
    // Link, Quiet and NoGroup drop out for their extension's case, type, NoDisplay and missing
    // group. Nameless stays, listed and sorted under its file name without the extension.
    const Case cases[] = {
        {first, "org.example.Both.desktop", shown("Both (first)"), true},
        {second, "org.example.Both.desktop", shown("Both (second)"), true},
        {second, "org.example.Nameless.desktop", "[Desktop Entry]\nType=Application\nExec=true\n", false},
        {second, "org.example.Upper.DESKTOP", shown("Upper"), false},
        {second, "org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org/\n", true},
        {second, "org.example.Quiet.desktop", shown("Quiet", "NoDisplay=true\n"), true},
        {second, "org.example.NoGroup.desktop", "[Other]\nType=Application\nName=Other\n", false},
        {second, "org.example.Apfel.desktop", shown("Äpfel"), true},
        {second, "org.example.Zebra.desktop", shown("Zebra"), true},
        {second, "org.example.Able.desktop", shown("Able"), true},
        {second, "org.example.Bee.desktop", shown("Bee"), true},
    };
    for (const Case& c : cases) write(c.folder, c.file, c.text, c.valid);
    // A folder with a matching name is no entry and must not add a seventh name.
    std::filesystem::create_directories(second / "x.desktop");

    const auto applications = Helper::getInstalledApplications(folders());
    base::setCollationLocale("");
    std::vector<std::string> names;
    for (const auto& application : applications) names.push_back(application.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Able", "Äpfel", "Bee", "Both (first)", "org.example.Nameless", "Zebra"}));
    const InstalledApp both{"Both (first)", "org.example.Both", (first / "org.example.Both.desktop").string()};
    EXPECT_EQ(applications[3], both);
}

TEST_F(InstalledApplicationsTest, EqualNamesKeepTheOrderFound) {
    // Written in the opposite order to folders(), so the result shows that ties follow the folder
    // list and not the time of writing.
    write(second, "org.example.FoundSecond.desktop", shown("Same"), true);
    write(first, "org.example.FoundFirst.desktop", shown("Same"), true);
    write(second, "org.example.Alpha.desktop", shown("Alpha"), true);
    std::vector<std::string> ids;
    for (const auto& application : Helper::getInstalledApplications(folders())) ids.push_back(application.bundleIdentifier);
    EXPECT_EQ(ids, (std::vector<std::string>{"org.example.Alpha", "org.example.FoundFirst", "org.example.FoundSecond"}));
}

TEST_F(InstalledApplicationsTest, NamesProfileIDs) {
    write(second, "org.gnome.TextEditor.desktop", shown("Text Editor"), true);
    write(second, "org.gnome.Nautilus.desktop", shown("Files"), true);
    platform::testing::ScriptedWorkspace workspace;
    workspace.running = {{"org.other.App", std::nullopt, 1}, {"org.gnome.Nautilus", "Files (running)", 2}};
    struct Case {
        const char* id;
        const char* name;
    };
    // A running application's name wins over its entry's, so Nautilus is not plain "Files".
    // TextEditor is not running and takes the entry's name. An application running without a name,
    // or not found at all, falls back to the ID.
    const Case cases[] = {
        {"global", "Global (All Applications)"},
        {"org.gnome.Nautilus", "Files (running)"},
        {"org.gnome.TextEditor", "Text Editor"},
        {"org.other.App", "org.other.App"},
        {"org.unknown.App", "org.unknown.App"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Helper::appName(c.id, workspace, folders()), c.name);
    }
}

TEST(InstalledAppTest, CodesAllThreeKeys) {
    const InstalledApp app{"Files", "org.gnome.Nautilus", "/usr/share/applications/org.gnome.Nautilus.desktop"};
    const auto json = base::encode(app);
    EXPECT_EQ(json, base::parseJson(R"({"name": "Files", "bundleIdentifier": "org.gnome.Nautilus",
                                        "path": "/usr/share/applications/org.gnome.Nautilus.desktop"})"));
    EXPECT_EQ(base::decode<InstalledApp>(json), app);
    EXPECT_EQ(app.id(), "org.gnome.Nautilus");
    // The path is required: leaving it out throws instead of giving an empty one.
    EXPECT_THROW(base::decode<InstalledApp>(base::parseJson(R"({"name": "Files", "bundleIdentifier": "x"})")), base::DecodingError);
    EXPECT_EQ(std::hash<InstalledApp>{}(app), std::hash<InstalledApp>{}(InstalledApp(app)));
}

}  // namespace
}  // namespace padquillsettings
