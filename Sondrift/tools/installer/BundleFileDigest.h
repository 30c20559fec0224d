#pragma once

#include <string_view>

namespace sondrift::installer {

// One file the installer may install, by its name in the bundle, and the SHA-256 (lower-case
// hex) of the bytes this build made of it.
struct BundleFileDigest {
    std::string_view fileName;
    std::string_view sha256;

    friend bool operator==(const BundleFileDigest&, const BundleFileDigest&) = default;
};

}  // namespace sondrift::installer
