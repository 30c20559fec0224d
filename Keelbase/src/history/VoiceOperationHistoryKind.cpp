/*
 * Maps each history kind to its raw value as an identifier and to an English label.
 */
#include <keelbase/history/VoiceOperationHistoryKind.h>

namespace keelbase {

std::string id(VoiceOperationHistoryKind kind) { return std::string(base::rawValue(kind)); }

std::string displayName(VoiceOperationHistoryKind kind) {
    switch (kind) {
    case VoiceOperationHistoryKind::rawRecognition: return "Raw Voice";
    case VoiceOperationHistoryKind::polishedRecognition: return "Polished Voice";
    case VoiceOperationHistoryKind::aiAutomation: return "AI Automation";
    }
    // Reached only by a value that matches none of the cases.
    return {};
}

}  // namespace keelbase
