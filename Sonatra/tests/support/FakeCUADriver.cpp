/*
 * Writes a shell script that takes the place of the cua-driver program: it logs its arguments,
 * keeps the input of run and answers by its first argument. arguments() and input() read those two
 * files back, giving an empty string before the script has written them.
 */
#include <sonatra/testing/FakeCUADriver.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace sonatra::testing {

namespace {

std::string read(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

FakeCUADriver::FakeCUADriver(const Answers& answers, bool executable) {
    // Each answer is spliced in as shell code, so printing text takes a command such as echo.
    std::ofstream(path()) << "#!/bin/sh\necho \"$*\" >> " << (folder / "arguments").string() << "\n"
                          << "case \"$1\" in\n"
                          << "--version) " << answers.version << ";;\n"
                          << "doctor) " << answers.doctor << ";;\n"
                          << "status) " << answers.status << ";;\n"
                          << "run) cat > " << (folder / "input").string() << "; " << answers.run << ";;\n"
                          << "esac\n";
    if (executable) std::filesystem::permissions(path(), std::filesystem::perms::owner_all);
}

std::string FakeCUADriver::path() const { return (folder / "cua-driver").string(); }
std::string FakeCUADriver::arguments() const { return read(folder / "arguments"); }
std::string FakeCUADriver::input() const { return read(folder / "input"); }

}  // namespace sonatra::testing
