#pragma once

#include <base/Fields.h>
#include <base/UUID.h>

#include <cstdint>
#include <string>

namespace sonatra {

// One instruction for the computer-use driver.
struct CUAExecutionRequest {
    base::UUID executionID;
    std::string instruction;
    std::int64_t timeoutSeconds = 0;

    friend bool operator==(const CUAExecutionRequest&, const CUAExecutionRequest&) = default;
};

// What the driver did with it: its exit status and both texts, secrets masked.
struct CUAExecutionResult {
    base::UUID executionID;
    std::int32_t exitCode = 0;
    std::string stdout;
    std::string stderr;

    friend bool operator==(const CUAExecutionResult&, const CUAExecutionResult&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::CUAExecutionRequest> {
    using R = sonatra::CUAExecutionRequest;
    static constexpr std::tuple list{
        Field{"executionID", &R::executionID},
        Field{"instruction", &R::instruction},
        Field{"timeoutSeconds", &R::timeoutSeconds},
    };
};

template <>
struct base::Fields<sonatra::CUAExecutionResult> {
    using R = sonatra::CUAExecutionResult;
    static constexpr std::tuple list{
        Field{"executionID", &R::executionID},
        Field{"exitCode", &R::exitCode},
        Field{"stdout", &R::stdout},
        Field{"stderr", &R::stderr},
    };
};
