/*
 * Answers the host's property calls for the plug-in, device, input stream and box from four
 * constant tables. Each row pairs a four-character selector with a fixed value or a function that
 * works the value out per call. findProperty picks the row, Property::value resolves it, and
 * writeValue copies the result into the caller's buffer. The stream's active flag is the only
 * state these calls change, and it is read and written under gStateMutex.
 */
#include "DebugLog.h"
#include "DriverState.h"
#include "EntryPoints.h"

#include <mireluneaudio/Identity.h>
#include <mireluneaudio/PlugInString.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace mireluneaudio {
namespace {

// Carries the parts of a call that a computed value may depend on. The address is held by
// reference, so a query must not outlive the call that built it.
struct PropertyQuery {
    const AudioObjectPropertyAddress& address;
    std::uint32_t qualifierSize;
    const void* qualifier;
};

// What a property answers. Identifier lists are written as far as whole entries fit; every
// other value needs a buffer of its full size.
struct PropertyValue {
    // Tells writeValue which one of the members below holds the answer; the others keep their
    // defaults.
    enum class Kind : std::uint8_t { number, real, structure, text, identifiers };
    Kind kind = Kind::identifiers;
    // Bytes reported by GetPropertyDataSize and copied by writeValue. For identifiers this, not
    // the array's length, says how many entries count: 0, 4 or 8 bytes for none, one or two.
    std::uint32_t size = 0;
    std::uint32_t number = 0;
    double real = 0;
    // Not owned and not copied, so the structure must outlive the value. The ones used here are
    // objects at namespace scope.
    const void* structure = nullptr;
    // Plain characters. The PlugInString is created only when the value is written, so asking for
    // the size allocates nothing.
    const char* text = nullptr;
    std::array<AudioObjectID, 2> identifiers{};
};

constexpr PropertyValue number(std::uint32_t value) { return {PropertyValue::Kind::number, 4, value}; }
constexpr PropertyValue real(double value) { return {PropertyValue::Kind::real, 8, 0, value}; }
// The size is that of the handle the caller receives, not the length of the text.
constexpr PropertyValue text(const char* value) {
    return {PropertyValue::Kind::text, sizeof(PlugInString), 0, 0, nullptr, value};
}
// Keeps a pointer to its argument, so a temporary must not be passed. The size can be given
// separately where the reported length differs from sizeof(T), as for the empty buffer list.
template <class T>
constexpr PropertyValue structure(const T& value, std::uint32_t size = sizeof(T)) {
    return {PropertyValue::Kind::structure, size, 0, 0, &value};
}
// An empty list is a valid answer of size 0, unlike a selector without a row, which is an unknown
// property.
constexpr PropertyValue identifiers() { return {}; }
constexpr PropertyValue identifiers(AudioObjectID first) {
    return {PropertyValue::Kind::identifiers, 4, 0, 0, nullptr, nullptr, {first}};
}
constexpr PropertyValue identifiers(AudioObjectID first, AudioObjectID second) {
    return {PropertyValue::Kind::identifiers, 8, 0, 0, nullptr, nullptr, {first, second}};
}

using DynamicValue = PropertyValue (*)(const PropertyQuery&);

// One table row. When dynamic is set, it decides the answer and constant is a mere placeholder, as
// in the "goin" row.
struct Property {
    std::uint32_t selector;
    bool settable;
    PropertyValue constant;
    DynamicValue dynamic = nullptr;

    // The array reference accepts only literals of four characters plus the terminator, so a
    // shorter code needs its padding space, as in "uid ".
    constexpr Property(const char (&code)[5], bool isSettable, PropertyValue value, DynamicValue answer = nullptr)
        : selector(fourCC(code)), settable(isSettable), constant(value), dynamic(answer) {}

    PropertyValue value(const PropertyQuery& query) const { return dynamic ? dynamic(query) : constant; }
};

constexpr bool readOnly = false;
constexpr bool writable = true;

bool inGlobalOrInputScope(const PropertyQuery& query) {
    return query.address.scope == scope::global || query.address.scope == scope::input;
}

// Takes a reference so that the read happens inside the lock; a by-value parameter would be read
// before the mutex is taken. The caller must not hold gStateMutex already.
std::uint32_t underStateMutex(const std::uint32_t& value) {
    std::lock_guard lock(gStateMutex);
    return value;
}

// Turns a UID into an object identifier. The qualifier buffer holds a PlugInString handle, not
// characters, and a wrong size, a missing qualifier, a handle that is no string or another UID
// gives 0.
AudioObjectID translatedUID(const PropertyQuery& query, const char* uid, AudioObjectID object) {
    if (query.qualifierSize != sizeof(PlugInString) || !query.qualifier) return 0;
    PlugInString string;
    std::memcpy(&string, query.qualifier, sizeof string);
    // The tag check must come first: it turns away a null handle, which PlugInStringCompare would
    // dereference.
    return PlugInStringIsString(string) && PlugInStringCompare(string, uid) == 0 ? object : 0;
}

const AudioBufferList noBuffers = {0, {}};

PropertyValue deviceIsRunning(const PropertyQuery&) { return number(underStateMutex(gIOIsRunning) != 0 ? 1 : 0); }
PropertyValue streamIsActive(const PropertyQuery&) { return number(underStateMutex(gInputStreamIsActive)); }
// Serves both "ownd" and "stm#" of the device, so the two lists agree. In the output scope the
// list is empty, because the only stream is an input.
PropertyValue deviceStream(const PropertyQuery& query) {
    return inGlobalOrInputScope(query) ? identifiers(object::inputStream) : identifiers();
}
// Only the output scope gets the empty list; any other scope gets the input configuration.
PropertyValue streamConfiguration(const PropertyQuery& query) {
    return query.address.scope == scope::output ? structure(noBuffers, emptyAudioBufferListSize)
                                                : structure(gInputStreamConfiguration);
}
// The answer is a number, so an unknown UID still succeeds and reads as 0.
PropertyValue uidToDevice(const PropertyQuery& query) {
    return number(translatedUID(query, identity::deviceUID, object::device));
}
PropertyValue uidToBox(const PropertyQuery& query) { return number(translatedUID(query, identity::boxUID, object::box)); }

constexpr std::uint32_t baseClass = fourCC("aobj");
constexpr std::uint32_t bluetoothLE = fourCC("blea");

// findProperty takes the first match, so a selector should stand only once in each table. "dev#"
// and "box#" are numbers rather than identifier lists: a buffer under 4 bytes is refused for them,
// while "ownd" would return an empty list.
const Property plugInProperties[] = {
    {"bcls", readOnly, number(baseClass)},
    {"clas", readOnly, number(fourCC("aplg"))},
    {"stdv", readOnly, number(0)},
    {"lmak", readOnly, text(identity::manufacturer)},
    {"ownd", readOnly, identifiers(object::box, object::device)},
    {"dev#", readOnly, number(object::device)},
    {"box#", readOnly, number(object::box)},
    {"uidd", readOnly, number(0), uidToDevice},
    {"uidb", readOnly, number(0), uidToBox},
    {"piid", readOnly, text(identity::driverBundleID)},
    {"rsrc", readOnly, text("")},
};

// Fixed values except for "goin", which follows the count of running starts, and the three rows
// that depend on the scope. The "ring" value is the same zeroTimeStampPeriod that GetZeroTimeStamp
// steps by, so the two must stay equal.
const Property deviceProperties[] = {
    {"bcls", readOnly, number(baseClass)},
    {"clas", readOnly, number(fourCC("adev"))},
    {"stdv", readOnly, number(object::plugIn)},
    {"lnam", readOnly, text(identity::deviceName)},
    {"lmak", readOnly, text(identity::manufacturer)},
    {"ownd", readOnly, identifiers(), deviceStream},
    {"ctrl", readOnly, identifiers()},
    {"uid ", readOnly, text(identity::deviceUID)},
    {"muid", readOnly, text(identity::modelUID)},
    {"tran", readOnly, number(bluetoothLE)},
    {"akin", readOnly, number(object::device)},
    {"clkd", readOnly, number(0)},
    {"clok", readOnly, number(fourCC("raww"))},
    {"cstb", readOnly, number(1)},
    {"livn", readOnly, number(1)},
    {"goin", readOnly, number(0), deviceIsRunning},
    {"dflt", readOnly, number(1)},
    {"sflt", readOnly, number(0)},
    {"hidn", readOnly, number(0)},
    {"ltnc", readOnly, number(0)},
    {"saft", readOnly, number(0)},
    {"nsrt", readOnly, real(sampleRate)},
    {"nsr#", readOnly, structure(gSampleRateRange)},
    {"ring", readOnly, number(zeroTimeStampPeriod)},
    {"fsiz", readOnly, number(512)},
    {"fsz#", readOnly, structure(gBufferFrameSizeRange)},
    {"vfsz", readOnly, number(0)},
    {"stm#", readOnly, identifiers(), deviceStream},
    {"slay", readOnly, identifiers(), streamConfiguration},
};

// "sfmt" and "pft " share one structure, as do "sfma" and "pfta", so each pair reports the same
// format. "sact" is read live from gInputStreamIsActive, and its 0 here is never returned.
const Property inputStreamProperties[] = {
    {"bcls", readOnly, number(baseClass)},
    {"clas", readOnly, number(fourCC("astr"))},
    {"stdv", readOnly, number(object::device)},
    {"lnam", readOnly, text(identity::streamName)},
    {"lmak", readOnly, text(identity::manufacturer)},
    {"ownd", readOnly, identifiers()},
    {"sact", writable, number(0), streamIsActive},
    {"sdir", readOnly, number(1)},
    {"term", readOnly, number(fourCC("micr"))},
    {"schn", readOnly, number(1)},
    {"ltnc", readOnly, number(0)},
    {"sfmt", readOnly, structure(gPCMFormat)},
    {"pft ", readOnly, structure(gPCMFormat)},
    {"sfma", readOnly, structure(gRangedPCMFormat)},
    {"pfta", readOnly, structure(gRangedPCMFormat)},
};

// "bxon" is marked settable, but its row is constant: SetPropertyData accepts a write, and the
// value still reads 1.
const Property boxProperties[] = {
    {"bcls", readOnly, number(baseClass)},
    {"clas", readOnly, number(fourCC("abox"))},
    {"stdv", readOnly, number(object::plugIn)},
    {"lnam", readOnly, text(identity::boxName)},
    {"lmak", readOnly, text(identity::manufacturer)},
    {"ownd", readOnly, identifiers()},
    {"buid", readOnly, text(identity::boxUID)},
    {"tran", readOnly, number(bluetoothLE)},
    {"bhau", readOnly, number(1)},
    {"bhvi", readOnly, number(0)},
    {"bhmi", readOnly, number(0)},
    {"bpro", readOnly, number(0)},
    {"bxon", writable, number(1)},
    {"bxof", readOnly, number(0)},
    {"bdv#", readOnly, number(object::device)},
    {"bcl#", readOnly, identifiers()},
};

// An unknown object gives an empty span, so a search through it finds nothing and needs no check
// of its own.
std::span<const Property> propertiesOf(AudioObjectID objectID) {
    switch (objectID) {
        case object::plugIn: return plugInProperties;
        case object::device: return deviceProperties;
        case object::inputStream: return inputStreamProperties;
        case object::box: return boxProperties;
        default: return {};
    }
}

// The property a call names, or null: a wrong driver, object or address names none.
const Property* findProperty(const void* driver, AudioObjectID objectID, const AudioObjectPropertyAddress* address) {
    // Tests the pointer before the search, whose comparison reads address->selector.
    if (!isDriver(driver) || !address) return nullptr;
    auto properties = propertiesOf(objectID);
    auto found = std::find_if(properties.begin(), properties.end(),
                              [&](const Property& property) { return property.selector == address->selector; });
    // The result points into a constant table, so it stays valid after the call and must not be
    // freed.
    return found == properties.end() ? nullptr : &*found;
}

// Relies on the four object identifiers being consecutive, with plugIn the lowest and box the
// highest. A new object outside that range would be turned away here even if propertiesOf knew it.
bool isKnownObject(AudioObjectID objectID) { return objectID >= object::plugIn && objectID <= object::box; }

// outData and outDataSize must be non-null; GetPropertyData checks both first.
OSStatus writeValue(const PropertyValue& value, std::uint32_t dataSize, std::uint32_t* outDataSize, void* outData) {
    using Kind = PropertyValue::Kind;
    if (value.kind == Kind::identifiers) {
        // Rounds the buffer down to whole 4-byte entries. A list of two read into 7 bytes writes
        // 4, the first entry; with fewer than 4 bytes nothing is written and the call still
        // succeeds.
        std::uint32_t written = std::min(value.size, dataSize / 4 * 4);
        std::memcpy(outData, value.identifiers.data(), written);
        *outDataSize = written;
        return status::ok;
    }
    // Fails before anything is written, so the caller's buffer and outDataSize keep their old
    // content.
    if (dataSize < value.size) return status::badPropertySize;
    switch (value.kind) {
        case Kind::number: std::memcpy(outData, &value.number, value.size); break;
        case Kind::real: std::memcpy(outData, &value.real, value.size); break;
        case Kind::structure: std::memcpy(outData, value.structure, value.size); break;
        case Kind::text: {
            PlugInString string = PlugInStringCreate(value.text);
            // Copies the handle, not the characters. Its single reference passes to the caller,
            // who ends it with PlugInStringRelease.
            std::memcpy(outData, &string, sizeof string);
            break;
        }
        // Dealt with above; the case is listed so that the switch covers every kind.
        case Kind::identifiers: break;
    }
    *outDataSize = value.size;
    return status::ok;
}

}  // namespace

bool MireluneAudio_HasProperty(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t,
                               const AudioObjectPropertyAddress* address) {
    // Logged apart from an unknown selector, so the log shows whether the object or the property
    // was at fault.
    if (!isKnownObject(objectID) || !isDriver(driver) || !address) {
        DebugLogProperty("HasProperty false-precheck", objectID, address, 0);
        return false;
    }
    DebugLogProperty("HasProperty", objectID, address, 0);
    if (findProperty(driver, objectID, address)) return true;
    DebugLogProperty("HasProperty false", objectID, address, 0);
    return false;
}

OSStatus MireluneAudio_IsPropertySettable(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t,
                                          const AudioObjectPropertyAddress* address, bool* outIsSettable) {
    DebugLogProperty("IsPropertySettable", objectID, address, 0);
    // A bad object, driver or pointer is illegalOperation here, while a selector without a row is
    // unknownProperty.
    if (!isKnownObject(objectID) || !isDriver(driver) || !address || !outIsSettable) {
        DebugLog("IsPropertySettable illegal object=%u", objectID);
        return status::illegalOperation;
    }
    const Property* property = findProperty(driver, objectID, address);
    if (!property) {
        DebugLogProperty("IsPropertySettable unknown", objectID, address, 0);
        return status::unknownProperty;
    }
    *outIsSettable = property->settable;
    return status::ok;
}

OSStatus MireluneAudio_GetPropertyDataSize(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t,
                                           const AudioObjectPropertyAddress* address, std::uint32_t qualifierSize,
                                           const void* qualifier, std::uint32_t* outDataSize) {
    DebugLogProperty("GetPropertyDataSize", objectID, address, 0);
    const Property* property = findProperty(driver, objectID, address);
    // A wrong driver, an unknown object and a null address also arrive here as a null property, so
    // they share one status with an unknown selector.
    if (!outDataSize || !property) {
        DebugLogProperty("GetPropertyDataSize unknown", objectID, address, 0);
        return status::unknownProperty;
    }
    *outDataSize = property->value({*address, qualifierSize, qualifier}).size;
    return status::ok;
}

OSStatus MireluneAudio_GetPropertyData(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t,
                                       const AudioObjectPropertyAddress* address, std::uint32_t qualifierSize,
                                       const void* qualifier, std::uint32_t dataSize, std::uint32_t* outDataSize,
                                       void* outData) {
    DebugLogProperty("GetPropertyData", objectID, address, dataSize);
    const Property* property = findProperty(driver, objectID, address);
    if (!outDataSize || !outData || !property) {
        DebugLogProperty("GetPropertyData unknown", objectID, address, dataSize);
        return status::unknownProperty;
    }
    // The value is worked out afresh for this read, so a live one such as "goin" can differ from
    // an earlier answer.
    return writeValue(property->value({*address, qualifierSize, qualifier}), dataSize, outDataSize, outData);
}

OSStatus MireluneAudio_SetPropertyData(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t,
                                       const AudioObjectPropertyAddress* address, std::uint32_t, const void*,
                                       std::uint32_t dataSize, const void* data) {
    DebugLogProperty("SetPropertyData", objectID, address, dataSize);
    if (!isDriver(driver) || !address) return status::unsupportedOperation;
    // The box answers before data is looked at: "bxon" succeeds with any size or content, and
    // nothing is stored.
    if (objectID == object::box)
        return address->selector == fourCC("bxon") ? status::ok : status::unsupportedOperation;
    if (objectID != object::inputStream || address->selector != fourCC("sact")) return status::unsupportedOperation;
    // Exactly 4 bytes are required, because the value is copied whole into a 32-bit integer.
    if (dataSize != sizeof(std::uint32_t) || !data) return status::badPropertySize;
    std::uint32_t active;
    std::memcpy(&active, data, sizeof active);
    std::lock_guard lock(gStateMutex);
    // Any nonzero value is stored as 1, so writing 5 reads back as 1.
    gInputStreamIsActive = active != 0 ? 1 : 0;
    return status::ok;
}

}  // namespace mireluneaudio
