#include <tappelin/TappelinPreferences.h>

#include <mirelunestorage/StorageKeys.h>

namespace tappelin::TappelinPreferences {

bool isKeyPressBurstEffectEnabled() { return mirelunestorage::StorageKeys.keyPressBurstEffect.read(); }

}  // namespace tappelin::TappelinPreferences
