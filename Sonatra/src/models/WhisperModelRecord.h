#pragma once

#include <base/Fields.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sonatra {

// What a downloaded Whisper model folder says of its one ggml file, written once the file is
// whole: its name in the folder, its size and its SHA-256. A folder is a complete model only
// when the file named here is there at that size, so a file cut short by a crash or a full disk
// never counts as installed.
struct WhisperModelRecord {
    std::string file;
    std::int64_t size = 0;
    std::string sha256;  // lower-case hexadecimal

    static constexpr const char* recordName = "model.json";

    // The file of a model variant: "ggml-" and the variant with "_" as "-", then ".bin".
    static std::string fileName(const std::string& variant);

    // None when the record is missing, unreadable, or names anything but a plain file name.
    static std::optional<WhisperModelRecord> read(const std::filesystem::path& folder);
    // Throws the file's error.
    void write(const std::filesystem::path& folder) const;
    // The record is readable and its file is a regular file of the recorded size.
    static bool isComplete(const std::filesystem::path& folder);

    friend bool operator==(const WhisperModelRecord&, const WhisperModelRecord&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::WhisperModelRecord> {
    using R = sonatra::WhisperModelRecord;
    static constexpr std::tuple list{
        Field{"file", &R::file},
        Field{"size", &R::size},
        Field{"sha256", &R::sha256},
    };
};
