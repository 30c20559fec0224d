#include <base/Error.h>

namespace base {
namespace {

std::string kindName(DecodingError::Kind kind) {
    switch (kind) {
    case DecodingError::Kind::typeMismatch: return "typeMismatch";
    case DecodingError::Kind::valueNotFound: return "valueNotFound";
    case DecodingError::Kind::keyNotFound: return "keyNotFound";
    case DecodingError::Kind::dataCorrupted: return "dataCorrupted";
    }
    return "dataCorrupted";
}

std::string joinPath(const std::vector<std::string>& path) {
    std::string text;
    for (const auto& component : path) {
        if (!text.empty()) text += '.';
        text += component;
    }
    return text;
}

std::string describe(DecodingError::Kind kind, const std::string& description,
                     const std::vector<std::string>& path) {
    std::string text = kindName(kind);
    if (!path.empty()) text += " at " + joinPath(path);
    return text + ": " + description;
}

}  // namespace

Error::Error(std::string domain, int code, const std::string& message)
    : std::runtime_error(message), domain_(std::move(domain)), code_(code) {}

Error::Error(const std::string& message) : Error("Mirelune", 0, message) {}

DecodingError::DecodingError(Kind kind, std::string debugDescription, std::vector<std::string> codingPath)
    : Error("DecodingError", static_cast<int>(kind), describe(kind, debugDescription, codingPath)),
      kind_(kind),
      debugDescription_(std::move(debugDescription)),
      codingPath_(std::move(codingPath)) {}

DecodingError DecodingError::typeMismatch(const std::string& expected, const std::string& found) {
    return {Kind::typeMismatch, "Expected to decode " + expected + " but found " + found + " instead."};
}

DecodingError DecodingError::keyNotFound(const std::string& key) {
    return {Kind::keyNotFound, "No value associated with key \"" + key + "\".", {key}};
}

DecodingError DecodingError::valueNotFound(const std::string& expected) {
    return {Kind::valueNotFound, "Expected " + expected + " value but found null instead."};
}

DecodingError DecodingError::dataCorrupted(const std::string& description) {
    return {Kind::dataCorrupted, description};
}

std::string DecodingError::codingPathText() const { return joinPath(codingPath_); }

DecodingError DecodingError::prefixed(const std::string& component) const {
    std::vector<std::string> path{component};
    path.insert(path.end(), codingPath_.begin(), codingPath_.end());
    return {kind_, debugDescription_, std::move(path)};
}

EncodingError::EncodingError(const std::string& description) : Error("EncodingError", 0, description) {}

CancellationError::CancellationError() : Error("CancellationError", 0, "The operation was cancelled.") {}

bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace base
