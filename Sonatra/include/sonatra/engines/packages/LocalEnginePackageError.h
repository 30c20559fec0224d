#pragma once

#include <base/Error.h>

#include <string>

namespace sonatra {

// An on-device engine whose package is not installed in this process.
class LocalEnginePackageError : public base::Error {
public:
    enum class Kind { runtimeUnavailable };

    // "<family> runtime is not available on this platform."; the family is "MLX", "Voxtral",
    // "CoreWhisper" or "Cantorel".
    static LocalEnginePackageError runtimeUnavailable(const std::string& family);

    Kind kind() const noexcept { return kind_; }
    friend bool operator==(const LocalEnginePackageError& a, const LocalEnginePackageError& b) {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    LocalEnginePackageError(Kind kind, const std::string& message);
    Kind kind_;
};

}  // namespace sonatra
