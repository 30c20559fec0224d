#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// A command line to run through the user's login shell, with the optional content of a script
// file whose path the runner passes as $SCRIPT.
struct AutomationScriptProposal {
    std::string title;
    std::string command;
    std::optional<std::string> script;

    friend bool operator==(const AutomationScriptProposal&, const AutomationScriptProposal&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AutomationScriptProposal> {
    using R = keelbase::AutomationScriptProposal;
    static constexpr std::tuple list{
        Field{"title", &R::title},
        Field{"command", &R::command},
        Field{"script", &R::script},
    };
};
