#pragma once

#include <string>

namespace mirelunestorage {

// What every view of the history says while the store cannot be opened, around the store's
// openFailureReason(): "The history cannot be opened: the disk is full".
std::string voiceOperationHistoryOpenFailureText(const std::string& reason);

}  // namespace mirelunestorage
