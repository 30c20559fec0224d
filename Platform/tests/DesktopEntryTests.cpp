/*
 * Feeds desktop entry text to the parser, and folders of such files to the application listing,
 * and compares the results. In the parser the first of a repeated group or key wins, and a
 * localized lookup falls back from the most exact locale form to the plain key. The listing
 * applies the same first-wins rule to whole files, by id and in folder order. Locales and folders
 * are passed in by the tests, so the machine's own applications and language play no part.
 */
#include <platform/DesktopEntry.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>

using platform::DesktopApplication;
using platform::DesktopEntry;
using platform::testing::writeFile;
namespace DesktopApplications = platform::DesktopApplications;

namespace {

// The odd lines each back an expectation below: a second Name, a line without an equals sign,
// spaces around one, a trailing blank, and a group that appears twice.
const char* const editorEntry =
    "# comment\n"
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Text Editor\n"
    "Name[de]=Texteditor\n"
    "Name[de_AT]=Texteditor (AT)\n"
    "Name[sr@latin]=Uredjivac\n"
    "Comment = Edit\\stext\\nfiles\\\\ here \n"
    "Name=Second Name Ignored\n"
    "Exec=editor %U\n"
    "StartupWMClass=Editor\n"
    "garbage line\n"
    "[Desktop Action new]\n"
    "Name=New Window\n"
    "[Desktop Entry]\n"
    "Name=Repeated Group Ignored\n";

// `extra` lands in the same group, so a caller can hide the entry or add a localized name.
std::string application(const std::string& name, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + extra;
}

}  // namespace

TEST(DesktopEntryTest, ReadsGroupsKeysAndEscapes) {
    const auto entry = DesktopEntry::parse(editorEntry);
    // The text has three headers but gives two groups: the repeated "Desktop Entry" neither adds a
    // group nor replaces the first one's Name.
    ASSERT_EQ(entry.groups().size(), 2u);
    EXPECT_EQ(entry.groups()[1].name, "Desktop Action new");
    EXPECT_EQ(entry.value("Desktop Entry", "Name"), "Text Editor");
    // `\s`, `\n` and `\\` become a space, a line break and one backslash, while the blank that
    // ends the line is dropped.
    EXPECT_EQ(entry.value("Desktop Entry", "Comment"), "Edit text\nfiles\\ here");
    EXPECT_EQ(entry.value("Desktop Action new", "Name"), "New Window");
    EXPECT_EQ(entry.value("Desktop Entry", "Missing"), std::nullopt);
    EXPECT_EQ(entry.value("No Group", "Name"), std::nullopt);
    EXPECT_TRUE(entry.hasGroup("Desktop Entry"));
    EXPECT_FALSE(entry.hasGroup("Desktop"));
    EXPECT_EQ(DesktopEntry::parse("Name=before any group\n").groups().size(), 0u);
    EXPECT_EQ(DesktopEntry::parse("[Desktop Entry]\r\nNoDisplay=true\r\n").boolean("Desktop Entry", "NoDisplay"), true);
    // Only the words count as booleans here: `1` does not read as true.
    EXPECT_EQ(DesktopEntry::parse("[Desktop Entry]\nHidden=1\n").boolean("Desktop Entry", "Hidden"), false);
}

TEST(DesktopEntryTest, LocalizedNamesMatchTheLocaleForms) {
    const auto entry = DesktopEntry::parse(editorEntry);
    struct Case {
        const char* locale;
        const char* expected;
    };
    // The encoding plays no part in the match, and a modifier without a key of its own is dropped:
    // de_AT.UTF-8@euro finds Name[de_AT]. A country without a key falls back to the language, as
    // de_CH does to de, and sr_RS@latin reaches sr@latin.
    const Case cases[] = {
        {"de_AT.UTF-8@euro", "Texteditor (AT)"},
        {"de_AT", "Texteditor (AT)"},
        {"de_CH.UTF-8", "Texteditor"},
        {"de", "Texteditor"},
        {"sr_RS@latin", "Uredjivac"},
        {"fr_FR.UTF-8", "Text Editor"},
        {"C.UTF-8", "Text Editor"},
        {"", "Text Editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(entry.localizedValue("Desktop Entry", "Name", c.locale), c.expected);
    }
}

TEST(DesktopEntryTest, ListsTheShownApplicationsOfTheFolders) {
    platform::testing::TemporaryDirectory root;
    const auto first = root / "local/applications";
    const auto second = root / "share/applications";
    writeFile(first / "org.example.Shared.desktop", application("Shared First"));
    writeFile(second / "org.example.Shared.desktop", application("Shared Second"));
    // Hidden in the earlier folder also masks the file of the same id in the later one, so neither
    // is listed.
    writeFile(first / "org.example.Hidden.desktop", application("Hidden First", "Hidden=true\n"));
    writeFile(second / "org.example.Hidden.desktop", application("Hidden Second"));
    // Without a Name the entry is still listed, under its id.
    writeFile(second / "nameless.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    writeFile(second / "upper.DESKTOP", application("Upper"));
    writeFile(second / "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
    writeFile(second / "quiet.desktop", application("Quiet", "NoDisplay=true\n"));
    writeFile(second / "nogroup.desktop", "[Other]\nType=Application\nName=Other\n");
    writeFile(second / "localized.desktop", application("Apple", "Name[de]=Apfel\n"));
    writeFile(second / "nested/deeper.desktop", application("Deeper"));
    // A directory whose name ends in .desktop must not be taken for an entry.
    std::filesystem::create_directories(second / "folder.desktop");

    auto listed = DesktopApplications::list({first, root / "missing/applications", second}, "de_DE.UTF-8");
    // Entries within a folder come in no fixed order, so those of the second folder are sorted.
    // The first stays where it is, which still checks that the earlier folder's entry comes first.
    std::sort(listed.begin() + 1, listed.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    const std::vector<DesktopApplication> expected = {
        {"org.example.Shared", "Shared First", first / "org.example.Shared.desktop", std::nullopt},
        {"localized", "Apfel", second / "localized.desktop", std::nullopt},
        {"nameless", "nameless", second / "nameless.desktop", std::nullopt},
    };
    EXPECT_EQ(listed, expected);
}

TEST(DesktopEntryTest, FoldersFollowTheDataDirectories) {
    struct Case {
        std::optional<std::string> dataDirs;
        std::vector<std::filesystem::path> expected;
    };
    // An empty variable counts like an unset one and gives the two default folders, while an empty
    // element between two colons is skipped. The root /r is put in front of each folder.
    const Case cases[] = {
        {std::nullopt, {"/r/usr/local/share/applications", "/r/usr/share/applications"}},
        {"", {"/r/usr/local/share/applications", "/r/usr/share/applications"}},
        {"/opt/a::/usr/share", {"/r/opt/a/applications", "/r/usr/share/applications"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDirs.value_or("unset"));
        platform::testing::ScopedEnvironment dataDirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(DesktopApplications::folders("/r"), c.expected);
    }
}
