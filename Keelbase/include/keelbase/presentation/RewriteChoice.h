#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace keelbase {

// One alternative wording of a multiple-choice rewrite. `start` and `end` count user-perceived
// characters of the rewritten text and give the half-open range that `text` replaces.
struct RewriteChoice {
    std::string text;
    std::int64_t start = 0;
    std::int64_t end = 0;

    friend bool operator==(const RewriteChoice&, const RewriteChoice&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::RewriteChoice> {
    using R = keelbase::RewriteChoice;
    static constexpr std::tuple list{
        Field{"text", &R::text},
        Field{"start", &R::start},
        Field{"end", &R::end},
    };
};
