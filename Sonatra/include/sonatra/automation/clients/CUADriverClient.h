#pragma once

#include <sonatra/automation/clients/CUAExecutionRequest.h>

#include <keelbase/automation/CUADriverStatus.h>

#include <base/Error.h>

#include <QCoro/QCoroTask>

#include <cstdint>

namespace sonatra {

// The run took longer than the request allowed; `seconds` is the value the request gave.
class CUADriverClientError : public base::Error {
public:
    static CUADriverClientError timedOut(std::int64_t seconds);
    std::int64_t seconds() const { return seconds_; }
    friend bool operator==(const CUADriverClientError& a, const CUADriverClientError& b) { return a.seconds_ == b.seconds_; }

private:
    explicit CUADriverClientError(std::int64_t seconds);
    std::int64_t seconds_;
};

// The bridge to the computer-use driver.
class CUADriverClient {
public:
    virtual ~CUADriverClient() = default;
    // Never throws.
    virtual QCoro::Task<keelbase::CUADriverStatus> status() = 0;
    // Throws base::Error (no driver, launch failure) and CUADriverClientError.
    virtual QCoro::Task<CUAExecutionResult> run(CUAExecutionRequest request) = 0;
    // Terminates the run of the id, if one is running; does not wait.
    virtual void cancel(const base::UUID& executionID) = 0;
};

}  // namespace sonatra
