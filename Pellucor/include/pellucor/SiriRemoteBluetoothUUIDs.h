#pragma once

#include <string_view>

namespace pellucor {

// The remote's GATT profile, in the central's UUID text form.
namespace SiriRemoteBluetoothUUIDs {
inline constexpr std::string_view batteryService = "180F";
inline constexpr std::string_view batteryLevel = "2A19";
inline constexpr std::string_view powerState = "2A1A";
inline constexpr std::string_view hidService = "1812";
inline constexpr std::string_view hidReport = "2A4D";
// The vendor service and its notifying characteristic, which carries the reports, voice included.
inline constexpr std::string_view customVoiceService = "8341F2B4-C013-4F04-8197-C4CDB42E26DC";
inline constexpr std::string_view customVoiceNotify = "30E69638-3752-4FEB-A3AA-3226BCD05ACE";
}  // namespace SiriRemoteBluetoothUUIDs

}  // namespace pellucor
