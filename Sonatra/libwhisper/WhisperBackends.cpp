#include "WhisperBackends.h"

#include <base/Log.h>
#include <base/Text.h>

#include <ggml-backend.h>
#include <whisper.h>

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string_view>

namespace sonatra::WhisperBackends {
namespace {

// whisper.cpp reports every tensor it loads and calls a stop asked for an error; its failures
// reach the caller as thrown errors, so of its lines only the CPU module chosen is kept.
void forwardLog(ggml_log_level, const char* text, void*) {
    const std::string_view line(text);
    if (line.find("loaded CPU backend from") != std::string_view::npos) base::log("whisper.cpp: " + base::trimmed(line));
}

std::filesystem::path libraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&whisper_init_from_file_with_params_no_state), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

void load() {
    static std::once_flag once;
    std::call_once(once, [] {
        whisper_log_set(forwardLog, nullptr);
        ggml_backend_load_all_from_path(libraryFolder().c_str());
    });
}

}  // namespace sonatra::WhisperBackends
