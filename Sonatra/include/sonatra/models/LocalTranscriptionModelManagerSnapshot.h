#pragma once

#include <keelbase/models/LocalTranscriptionModelState.h>

#include <base/Fields.h>
#include <base/URL.h>

#include <map>
#include <string>

namespace sonatra {

// What the model store holds at one moment: the models folder and every model's state by id.
struct LocalTranscriptionModelManagerSnapshot {
    base::URL rootDirectory;
    std::map<std::string, keelbase::LocalTranscriptionModelState> states;

    friend bool operator==(const LocalTranscriptionModelManagerSnapshot&, const LocalTranscriptionModelManagerSnapshot&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::LocalTranscriptionModelManagerSnapshot> {
    using R = sonatra::LocalTranscriptionModelManagerSnapshot;
    static constexpr std::tuple list{Field{"rootDirectory", &R::rootDirectory}, Field{"states", &R::states}};
};
