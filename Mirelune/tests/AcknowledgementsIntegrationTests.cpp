#include <platform/testing/Testing.h>

#include <base/FileContents.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Resources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <fnmatch.h>

namespace mirelune {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Every program on the system links these: the C library, the C++ library and GCC's support
// library, all under their runtime exceptions. They are the system's, not components of ours.
const Names systemRuntime{"libc6", "libstdc++6", "libgcc-s1"};

std::string lines(const Names& names) {
    std::string text;
    for (const auto& name : names) text += "\n  " + name;
    return text;
}

Names difference(const Names& a, const Names& b) {
    Names left;
    for (const auto& name : a)
        if (!b.contains(name)) left.insert(name);
    return left;
}

// The libraries a file names itself (its NEEDED entries), not what they pull in.
Names neededLibraries(const fs::path& file) {
    static const base::Regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    Names names;
    const auto output = platform::testing::runCommand("readelf -d " + platform::testing::shellQuoted(file)).output;
    for (const auto& match : needed.allMatches(output)) names.insert(*match.group(1));
    return names;
}

// Where the dynamic loader finds each library of the file, as ldd reports it; the loader itself
// is listed by its path alone.
std::map<std::string, std::string> resolvedLibraries(const fs::path& file) {
    static const base::Regex resolved(R"((\S+) => (/\S+))");
    static const base::Regex loader(R"(^\s*(/\S*/([^/\s]+)) \()", {.anchorsMatchLines = true});
    std::map<std::string, std::string> paths;
    const auto output = platform::testing::runCommand("ldd " + platform::testing::shellQuoted(file)).output;
    for (const auto& match : resolved.allMatches(output)) paths[*match.group(1)] = *match.group(2);
    for (const auto& match : loader.allMatches(output)) paths[*match.group(2)] = *match.group(1);
    return paths;
}

// Debian keeps /lib and /usr/lib as one folder, and a package names its files under either.
std::string merged(const std::string& path) { return path.starts_with("/usr/") ? path.substr(4) : path; }

// The Debian packages of the files; a file no package owns goes to `unowned`.
Names owningPackages(const Names& paths, Names& unowned) {
    static const base::Regex owner(R"(^([^:\s]+)(?::\S+)?: (/\S+)$)", {.anchorsMatchLines = true});
    std::string command = "dpkg -S";
    for (const auto& path : paths) command += " " + platform::testing::shellQuoted(merged(path)) + " " + platform::testing::shellQuoted("/usr" + merged(path));
    const auto output = platform::testing::runCommand(command + " 2>/dev/null").output;
    Names packages;
    Names owned;
    for (const auto& match : owner.allMatches(output)) {
        packages.insert(*match.group(1));
        owned.insert(merged(*match.group(2)));
    }
    for (const auto& path : paths)
        if (!owned.contains(merged(path))) unowned.insert(path);
    return packages;
}

Names tableNames(const base::Json& table, const char* key) {
    Names names;
    for (const auto& row : table)
        if (row.contains(key))
            for (const auto& name : row.at(key)) names.insert(name.get<std::string>());
    return names;
}

class AcknowledgementsIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef MIRELUNE_SANITIZED_TREE
        GTEST_SKIP() << "the sanitizer trees link their runtime into the program and build no whisper.cpp tool: the table is checked "
                        "against the program of the release tree";
#endif
    }

    bool shipped(const fs::path& library) const { return library.parent_path() == build / "libexec" / "mirelune"; }

    const fs::path build = platform::testing::executableDirectory().parent_path();
    const base::Json table = base::parseJson(base::readTextFile(*base::Resources::path("Prefalda", "Acknowledgements.json")));
};

// The program and the libraries of its own that it loads, the audio plug-in among them.
TEST_F(AcknowledgementsIntegrationTest, TheTableNamesEveryLibraryTheProgramLinksAndNoOther) {
    std::vector<fs::path> binaries{build / "bin" / "mirelune"};
    Names ours;
    for (const auto& entry : fs::directory_iterator(build / "lib"))
        if (entry.path().extension() == ".so") {
            binaries.push_back(entry.path());
            ours.insert(entry.path().filename().string());
        }
    ASSERT_TRUE(fs::exists(binaries.front()));

    Names paths;
    Names unresolved;
    for (const auto& binary : binaries) {
        const auto resolved = resolvedLibraries(binary);
        for (const auto& library : neededLibraries(binary)) {
            if (ours.contains(library)) continue;
            const auto found = resolved.find(library);
            if (found == resolved.end())
                unresolved.insert(library + " of " + binary.filename().string());
            else if (!shipped(found->second))  // acknowledged with what the program ships
                paths.insert(found->second);
        }
    }
    EXPECT_TRUE(unresolved.empty()) << "not found by the loader:" << lines(unresolved);
    Names unowned;
    const Names linked = difference(owningPackages(paths, unowned), systemRuntime);
    EXPECT_TRUE(unowned.empty()) << "linked from no Debian package:" << lines(unowned);

    const Names listed = tableNames(table, "links");
    EXPECT_TRUE(difference(linked, listed).empty()) << "linked but not acknowledged:" << lines(difference(linked, listed));
    EXPECT_TRUE(difference(listed, linked).empty()) << "acknowledged but not linked:" << lines(difference(listed, linked));
}

// Every file the program ships from others matches a row's "ships" pattern, and every pattern a
// file; the program's own tools (mirelune-*) are no one else's.
TEST_F(AcknowledgementsIntegrationTest, TheTableNamesEveryToolTheProgramShips) {
    Names files;
    for (const auto& entry : fs::directory_iterator(build / "libexec" / "mirelune"))
        if (!entry.path().filename().string().starts_with("mirelune-")) files.insert(entry.path().filename().string());
    EXPECT_FALSE(files.empty());
    const Names patterns = tableNames(table, "ships");
    const auto matches = [](const std::string& pattern, const std::string& file) { return ::fnmatch(pattern.c_str(), file.c_str(), 0) == 0; };
    for (const auto& file : files)
        EXPECT_TRUE(std::any_of(patterns.begin(), patterns.end(), [&](const auto& pattern) { return matches(pattern, file); }))
            << file << " is shipped but not acknowledged";
    for (const auto& pattern : patterns)
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const auto& file) { return matches(pattern, file); }))
            << pattern << " is acknowledged but not shipped";
}

}  // namespace
}  // namespace mirelune
