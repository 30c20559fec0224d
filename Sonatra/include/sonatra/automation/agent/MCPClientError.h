#pragma once

#include <base/Error.h>

#include <string>

namespace sonatra {

class MCPClientError : public base::Error {
public:
    enum class Kind { processExited, invalidResponse, serverError, timedOut };

    static MCPClientError processExited(const std::string& text) { return {Kind::processExited, text}; }
    static MCPClientError invalidResponse(const std::string& text) { return {Kind::invalidResponse, text}; }
    static MCPClientError serverError(const std::string& text) { return {Kind::serverError, text}; }
    // The handshake found no answer in time; its text is the whole message.
    static MCPClientError timedOut() { return {Kind::timedOut, "The tool server did not answer."}; }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

private:
    MCPClientError(Kind kind, const std::string& text);
    Kind kind_;
    std::string text_;
};

}  // namespace sonatra
