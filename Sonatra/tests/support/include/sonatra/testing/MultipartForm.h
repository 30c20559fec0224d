#pragma once

#include <sonatra/testing/FakeHttpServer.h>

#include <base/Base64.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

// One part of a multipart/form-data body, as a server reads it.
struct FormPart {
    std::string name;
    std::optional<std::string> fileName;
    std::optional<std::string> contentType;
    base::Bytes data;

    std::string text() const { return std::string(data.begin(), data.end()); }
};

// The parts of a recorded request under the boundary its Content-Type names. Throws
// std::runtime_error for a body that breaks the layout (no boundary, no closing delimiter,
// a part without a name), as a strict server would refuse it.
std::vector<FormPart> decodeMultipart(const RecordedRequest& request);

// The text of the part called `name`; none when there is no such part.
std::optional<std::string> formField(const std::vector<FormPart>& parts, const std::string& name);

}  // namespace sonatra::testing
