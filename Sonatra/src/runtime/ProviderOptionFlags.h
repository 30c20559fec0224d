#pragma once

#include <sonatra/runtime/TranscriptionRequest.h>

#include <string>

namespace sonatra::detail {

// True when the option is present, of the Boolean kind and set; any other kind counts as false.
inline bool booleanOption(const TranscriptionProviderOptions& options, const std::string& key) {
    auto found = options.find(key);
    if (found == options.end()) return false;
    const bool* flag = found->second.booleanValue();
    return flag && *flag;
}

}  // namespace sonatra::detail
