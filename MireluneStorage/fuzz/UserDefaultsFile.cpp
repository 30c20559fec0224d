// The defaults file may be damaged or edited by hand. Opening it, reading every value and
// writing it back must never crash, whatever the bytes.
#include <platform/UserDefaults.h>

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("mirelune-defaults-fuzz-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

// The store flushes on a serial queue, which needs the application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    const auto file = folder.path / "defaults.json";
    std::filesystem::remove(folder.path / "defaults.json.unreadable");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    {
        auto defaults = platform::UserDefaults::atFile(file);
        for (const auto& name : defaults->storedNames()) {
            (void)defaults->value(name);
            (void)defaults->doubleValue(name);
            (void)defaults->stringMap(name);
        }
        defaults->setString("Mirelune_AppTheme", "dark");
        defaults->flush();
    }
    // What was written must open again.
    (void)platform::UserDefaults::atFile(file)->storedNames();
    return 0;
}
