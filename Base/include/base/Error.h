#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace base {

// The root of every error the system throws: a domain, a code and the user-facing text.
class Error : public std::runtime_error {
public:
    Error(std::string domain, int code, const std::string& message);
    explicit Error(const std::string& message);

    const std::string& domain() const noexcept { return domain_; }
    int code() const noexcept { return code_; }
    std::string message() const { return what(); }

private:
    std::string domain_;
    int code_ = 0;
};

// A JSON document that does not hold the value it should. `codingPath` names the keys (and
// "Index N" for array positions) from the top of the document down to the failing value.
class DecodingError : public Error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, std::string debugDescription, std::vector<std::string> codingPath = {});

    static DecodingError typeMismatch(const std::string& expected, const std::string& found);
    static DecodingError keyNotFound(const std::string& key);
    static DecodingError valueNotFound(const std::string& expected);
    static DecodingError dataCorrupted(const std::string& description);

    Kind kind() const noexcept { return kind_; }
    const std::string& debugDescription() const noexcept { return debugDescription_; }
    const std::vector<std::string>& codingPath() const noexcept { return codingPath_; }
    // The path as "a.b.Index 2.c", empty at the top level.
    std::string codingPathText() const;

    // Returns a copy whose path begins with `component`; decoders add their key on the way up.
    DecodingError prefixed(const std::string& component) const;

private:
    Kind kind_;
    std::string debugDescription_;
    std::vector<std::string> codingPath_;
};

// A value that has no JSON form, such as a non-finite number.
class EncodingError : public Error {
public:
    explicit EncodingError(const std::string& description);
};

// Thrown by a cancelled task at its next cancellation check.
class CancellationError : public Error {
public:
    CancellationError();
};

// Whether a task's failure is its cancellation (a CancellationError), not an error to report.
bool isCancellation(const std::exception_ptr& failure);

}  // namespace base
