#include <keelbase/AudioInputDevice.h>
#include <keelbase/SystemAudioRoute.h>

#include <base/JsonCoding.h>

