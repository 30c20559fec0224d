#pragma once

#include <keelbase/audio/AudioInputRouteKind.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <functional>
#include <string>

namespace keelbase {

// One capture route. `id` is its identity in lists and in the user's microphone priority;
// `uid` the device's identifier in the audio server's device list.
struct AudioInputDevice {
    std::string id;
    std::string name;
    std::string uid;
    int inputChannelCount = 0;
    int outputChannelCount = 0;
    double nominalSampleRate = 0;
    bool isPreferred = false;
    AudioInputRouteKind kind = AudioInputRouteKind::systemMicrophone;

    bool isSiriRemoteVirtualMicrophone() const { return kind == AudioInputRouteKind::siriRemoteVirtualMicrophone; }

    friend bool operator==(const AudioInputDevice&, const AudioInputDevice&) = default;
};

// Every key written and every key required.

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AudioInputDevice> {
    using R = keelbase::AudioInputDevice;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"uid", &R::uid},
        Field{"inputChannelCount", &R::inputChannelCount},
        Field{"outputChannelCount", &R::outputChannelCount},
        Field{"nominalSampleRate", &R::nominalSampleRate},
        Field{"isPreferred", &R::isPreferred},
        Field{"kind", &R::kind},
    };
};
