#pragma once

#include <base/Error.h>

#include <string>

namespace hanzary {

// A data file of a mode that is not among the resources. It carries the file name that was
// sought and never reaches the service's callers.
class OpenCCError : public base::Error {
public:
    enum class Kind { configNotFound, dictionaryNotFound };

    static OpenCCError configNotFound(const std::string& name) { return {Kind::configNotFound, name}; }
    static OpenCCError dictionaryNotFound(const std::string& name) { return {Kind::dictionaryNotFound, name}; }

    Kind kind() const noexcept { return kind_; }
    const std::string& name() const noexcept { return name_; }

private:
    OpenCCError(Kind kind, const std::string& name)
        : base::Error("OpenCCError", static_cast<int>(kind), name), kind_(kind), name_(name) {}

    Kind kind_;
    std::string name_;
};

}  // namespace hanzary
