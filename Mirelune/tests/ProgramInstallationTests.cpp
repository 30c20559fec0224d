#include <mirelune/ProgramInstallation.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using mirelune::ProgramInstallation;

TEST(ProgramInstallationTest, ABuildTreesProgramIsACheckoutsAndAnyOtherAPrefixs) {
    QTemporaryDir root;
    const std::filesystem::path base = root.path().toStdString();
    struct Case {
        const char* name;
        const char* cache;  // the CMakeCache.txt beside bin/, none when null
        ProgramInstallation expected;
    };
    const Case cases[] = {
        {"build tree", "CMAKE_BUILD_TYPE:STRING=Release\nCMAKE_HOME_DIRECTORY:INTERNAL=/home/ana/mirelune\n",
         {ProgramInstallation::Kind::checkout, "/home/ana/mirelune"}},
        {"build tree whose cache names no source", "CMAKE_BUILD_TYPE:STRING=Release\n",
         {ProgramInstallation::Kind::checkout, base / "build tree whose cache names no source"}},
        {"installed prefix", nullptr, {ProgramInstallation::Kind::prefix, base / "installed prefix"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path tree = base / c.name;
        std::filesystem::create_directories(tree / "bin");
        if (c.cache) std::ofstream(tree / "CMakeCache.txt") << c.cache;
        EXPECT_EQ(ProgramInstallation::of(tree / "bin"), c.expected);
    }
}

}  // namespace
