#pragma once

namespace tappelin::TappelinPreferences {

// The stored key-press burst setting, read afresh on every call.
bool isKeyPressBurstEffectEnabled();

}  // namespace tappelin::TappelinPreferences
