#include <tappelin/TappelinNotifications.h>

namespace tappelin::TappelinNotifications {

const std::string& siriRemoteKeyboardWindowDidMove() {
    static const std::string name = "SiriRemoteKeyboardWindowDidMove";
    return name;
}

const std::string& siriRemoteKeyboardBurstEffectChanged() {
    static const std::string name = "SiriRemoteKeyboardBurstEffectChanged";
    return name;
}

}  // namespace tappelin::TappelinNotifications
