#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <string>

namespace keelbase {

// One named credential input a cloud service asks for besides its API key.
struct CloudTranscriptionCredentialField {
    std::string id;
    std::string label;
    std::string placeholder;
    bool isSecret = false;

    friend bool operator==(const CloudTranscriptionCredentialField&, const CloudTranscriptionCredentialField&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::CloudTranscriptionCredentialField> {
    using R = keelbase::CloudTranscriptionCredentialField;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"label", &R::label},
        Field{"placeholder", &R::placeholder},
        Field{"isSecret", &R::isSecret},
    };
};
