// hanzary-data <package folder> <resource folder>: writes Hanzary's conversion data from the
// extracted opencc package, then touches <resource folder>/data.stamp.
#include "PackageData.h"

#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: hanzary-data <package folder> <resource folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path output = argv[2];
        for (const auto& name : hanzary::data::writePackageData(argv[1], output))
            std::cout << "hanzary-data: the package has no text form of " << name << "; it is written empty\n";
        std::ofstream(output / "data.stamp").put('\n');
    } catch (const std::exception& error) {
        std::cerr << "hanzary-data: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
