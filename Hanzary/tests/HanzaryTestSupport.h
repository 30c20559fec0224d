#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace hanzary::testing {

// Writes a file under a resource root, making its folders.
inline void writeResource(const std::filesystem::path& root, const std::string& relative, std::string_view contents) {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// A configuration whose chain has one step per dictionary file named, each its own "ocd2" entry.
inline std::string chainOf(std::initializer_list<std::string_view> files) {
    std::string chain;
    for (const auto file : files) {
        if (!chain.empty()) chain += ",";
        chain += R"({"dict":{"type":"ocd2","file":")" + std::string(file) + R"(.ocd2"}})";
    }
    return R"({"name":"test","conversion_chain":[)" + chain + "]}";
}

}  // namespace hanzary::testing
