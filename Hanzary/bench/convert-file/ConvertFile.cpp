// Converts a file from Simplified to Traditional into another and prints the process's peak
// resident memory, for the benchmark of large texts: hanzary-convert-file <resources> <in> <out>.
#include <hanzary/OpenCC.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// The VmHWM line of /proc/self/status, in kB.
long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hanzary-convert-file <resources> <input> <output>\n";
        return 2;
    }
    std::ifstream input(argv[2], std::ios::binary);
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    if (!input || !output) {
        std::cerr << "cannot open the files\n";
        return 1;
    }
    hanzary::OpenCC service(argv[1]);
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    output << service.convert(text, hanzary::OpenCCMode::s2t);
    if (!output.flush()) {
        std::cerr << "cannot write the output\n";
        return 1;
    }
    std::cout << peakResidentKilobytes() << "\n";
    return 0;
}
