#pragma once

#include <base/Fields.h>

#include <string>

namespace padquillsettings {

// An application a binding profile can be made for.
struct InstalledApp {
    std::string name;
    std::string bundleIdentifier;  // the desktop-file id, which is the profile id
    std::string path;              // the desktop entry file

    const std::string& id() const { return bundleIdentifier; }
    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

}  // namespace padquillsettings

template <>
struct base::Fields<padquillsettings::InstalledApp> {
    using R = padquillsettings::InstalledApp;
    static constexpr std::tuple list{Field{"name", &R::name}, Field{"bundleIdentifier", &R::bundleIdentifier},
                                     Field{"path", &R::path}};
};
