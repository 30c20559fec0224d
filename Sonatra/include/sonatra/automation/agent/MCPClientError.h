/*
 * Gives failures of a tool server exchange one exception type, with a kind to branch on and a text
 * for the details. The processExited, invalidResponse and serverError factories take the caller's
 * text, while the two timeout factories supply their own wording.
 */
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
    // The handshake, or the call of a tool, found no answer in time; its text is the whole message.
    static MCPClientError timedOut() { return {Kind::timedOut, "The tool server did not answer."}; }
    static MCPClientError timedOut(const std::string& toolName, int seconds) {
        return {Kind::timedOut, "The tool server did not answer the call of the tool \"" + toolName + "\" within " + std::to_string(seconds) +
                                    " seconds."};
    }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

private:
    // Must stay non-explicit: the factories return braced lists, which cannot select an explicit
    // constructor.
    MCPClientError(Kind kind, const std::string& text);
    Kind kind_;
    std::string text_;
};

}  // namespace sonatra
