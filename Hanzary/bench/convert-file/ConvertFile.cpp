// Converts a file from Simplified to Traditional into another and prints the process's peak
// resident memory, for the benchmark of large texts: hanzary-convert-file <resources> <in> <out>.
#include "ConversionStream.h"
#include "ConverterLoading.h"

#include <exception>
#include <fstream>
#include <iostream>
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
    try {
        const auto converter = hanzary::loadConverter(argv[1], hanzary::OpenCCMode::s2t);
        hanzary::ConversionStream stream(*converter, [&](std::string_view converted) {
            output.write(converted.data(), static_cast<std::streamsize>(converted.size()));
        });
        std::string piece(hanzary::ConversionStream::defaultChunkBytes, '\0');
        while (input.read(piece.data(), static_cast<std::streamsize>(piece.size())) || input.gcount() > 0)
            stream.write(std::string_view(piece.data(), static_cast<std::size_t>(input.gcount())));
        stream.finish();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    if (!output.flush()) {
        std::cerr << "cannot write the output\n";
        return 1;
    }
    std::cout << peakResidentKilobytes() << "\n";
    return 0;
}
