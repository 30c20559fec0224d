#pragma once

#include <base/Error.h>

#include <string>

namespace mirelunestorage {

// A settings document that could not be written or read; `text` is the underlying reason.
class StorageSnapshotError : public base::Error {
public:
    enum class Kind { encodingFailed, decodingFailed };

    static StorageSnapshotError encodingFailed(const std::string& text) { return {Kind::encodingFailed, text}; }
    static StorageSnapshotError decodingFailed(const std::string& text) { return {Kind::decodingFailed, text}; }

    Kind kind() const noexcept { return kind_; }
    const std::string& text() const noexcept { return text_; }

private:
    StorageSnapshotError(Kind kind, const std::string& text);

    Kind kind_;
    std::string text_;
};

}  // namespace mirelunestorage
