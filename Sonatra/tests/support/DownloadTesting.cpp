/*
 * Makes repeatable byte content for download tests and moves it to and from disk, replacing a
 * file's old content on writing.
 */
#include <sonatra/testing/DownloadTesting.h>

#include <fstream>
#include <iterator>

namespace sonatra::testing {

base::Bytes patternedBytes(std::size_t size, int seed) {
    base::Bytes bytes(size);
    // The pattern repeats every 251 bytes, so blocks 256 bytes apart differ; seed 3 starts 3, 10,
    // 17.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) % 251);
    return bytes;
}

base::Bytes fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return base::Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const base::Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sonatra::testing
