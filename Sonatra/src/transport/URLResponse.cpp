#include <sonatra/transport/URLResponse.h>

namespace sonatra {

std::string URLResponse::description() const {
    std::string text = "<URLResponse " + url.absoluteString();
    if (statusCode) text += " status " + std::to_string(*statusCode);
    if (expectedContentLength) text += " expected length " + std::to_string(*expectedContentLength);
    return text + ">";
}

}  // namespace sonatra
