#include "CommandLine.h"

#include <cstdio>
#include <string_view>

namespace mirelune {

namespace {

constexpr std::string_view usage =
    "Usage: mirelune [option]\n"
    "Runs in the tray: turns the paired remote into the computer's controller and voice input.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n";

}  // namespace

std::optional<int> answerCommandLine(std::span<char* const> arguments) {
    if (arguments.size() < 2) return std::nullopt;
    const std::string_view first = arguments[1];
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-v";
    if (arguments.size() == 2 && help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (arguments.size() == 2 && version) {
        std::printf("Mirelune %s\n", MIRELUNE_VERSION);
        return 0;
    }
    // Each option is a whole command: after one, anything more is refused too.
    const std::string_view refused = help || version ? std::string_view(arguments[2]) : first;
    std::fprintf(stderr, "mirelune: unknown option '%.*s'\nTry 'mirelune --help'.\n", int(refused.size()), refused.data());
    return 2;
}

}  // namespace mirelune
