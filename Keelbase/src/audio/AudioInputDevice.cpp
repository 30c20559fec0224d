#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/audio/SystemAudioRoute.h>

#include <base/JsonCoding.h>

