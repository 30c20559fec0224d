/*
 * Reads, sizes, sets and translates the properties of the plug-in, device, stream and box through
 * the driver's function table. A table of rows holds the expected answer for each listed object,
 * selector and scope, and the shared reader getData fills its buffer with a marker first, so that
 * bytes the driver did not write can be recognised. The rows assume the state the fixture sets up,
 * with an active stream and no running client. The last test compares the exact log text of the
 * calls.
 */
#include "MireluneAudioTestSupport.h"

#include "DriverState.h"

#include <mireluneaudio/PlugInString.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace mireluneaudio::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Expected = std::variant<Bytes, std::string>;  // value bytes, or the text of a new string

// Copies the value's raw memory, in the machine's byte order and with any padding, so it suits
// only plain types that can be copied bytewise.
template <class T>
Bytes bytesOf(const T& value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}
// Joins the words without gaps: words({4, 2}) is eight bytes, the form in which a list of two
// object identifiers is returned.
Bytes words(std::initializer_list<std::uint32_t> values) {
    Bytes bytes;
    for (std::uint32_t value : values) {
        Bytes word = bytesOf(value);
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}
Bytes code(const char (&text)[5]) { return words({fourCC(text)}); }
Bytes real(double value) { return bytesOf(value); }
Bytes range(double minimum, double maximum) { return bytesOf(AudioValueRange{minimum, maximum}); }

// In Core Audio's layout: 16,000 frames a second of linear PCM, flags 4 (signed integer) plus 8
// (packed), 2 bytes per packet, 1 frame per packet, 2 bytes per frame, 1 channel, 16 bits and a
// reserved zero. One double and eight 32-bit words make the 40 bytes that the format rows expect.
const AudioStreamBasicDescription pcm16kMono{16000.0, fourCC("lpcm"), 0x0C, 2, 1, 2, 1, 16, 0};

constexpr AudioObjectID plugIn = object::plugIn;
constexpr AudioObjectID device = object::device;
constexpr AudioObjectID stream = object::inputStream;
constexpr AudioObjectID box = object::box;
constexpr std::uint32_t global = scope::global;
constexpr std::uint32_t input = scope::input;
constexpr std::uint32_t output = scope::output;

// The scope is part of the key, since an object can answer the same selector differently by scope.
// For a text, `size` is 8, the size of the string handle and not the length of the text.
struct Row {
    AudioObjectID object;
    const char* selector;
    std::uint32_t scope;
    bool settable;
    std::uint32_t size;
    Expected value;
};

// An empty list has size 0 but the property still exists, as for the device's streams in the
// output scope. The "slay" values follow Core Audio's buffer list: a count, four bytes of padding,
// then for each buffer its channels, byte size and 64-bit data pointer. So {1, 0, 1, 2, 0, 0} is
// one mono buffer of 2 bytes with a null pointer, 24 bytes in all, and {0, 0} is no buffer. The
// padding is compared too, so it must be zero.
const Row rows[] = {
    {plugIn, "bcls", global, false, 4, code("aobj")},
    {plugIn, "clas", global, false, 4, code("aplg")},
    {plugIn, "stdv", global, false, 4, words({0})},
    {plugIn, "lmak", global, false, 8, "Mirelune"},
    {plugIn, "ownd", global, false, 8, words({4, 2})},
    {plugIn, "dev#", global, false, 4, words({2})},
    {plugIn, "box#", global, false, 4, words({4})},
    {plugIn, "uidd", global, false, 4, words({0})},
    {plugIn, "uidb", global, false, 4, words({0})},
    {plugIn, "piid", global, false, 8, "com.mirelune.AudioDriver"},
    {plugIn, "rsrc", global, false, 8, ""},

    {device, "bcls", global, false, 4, code("aobj")},
    {device, "clas", global, false, 4, code("adev")},
    {device, "stdv", global, false, 4, words({1})},
    {device, "lnam", global, false, 8, "Mirelune Microphone"},
    {device, "lmak", global, false, 8, "Mirelune"},
    {device, "ownd", global, false, 4, words({3})},
    {device, "ownd", input, false, 4, words({3})},
    {device, "ownd", output, false, 0, Bytes{}},
    {device, "ctrl", global, false, 0, Bytes{}},
    {device, "uid ", global, false, 8, "com.mirelune.AudioDevice"},
    {device, "muid", global, false, 8, "com.mirelune.AudioDevice.Model"},
    {device, "tran", global, false, 4, code("blea")},
    {device, "akin", global, false, 4, words({2})},
    {device, "clkd", global, false, 4, words({0})},
    {device, "clok", global, false, 4, code("raww")},
    {device, "cstb", global, false, 4, words({1})},
    {device, "livn", global, false, 4, words({1})},
    {device, "goin", global, false, 4, words({0})},
    {device, "dflt", global, false, 4, words({1})},
    {device, "sflt", global, false, 4, words({0})},
    {device, "hidn", global, false, 4, words({0})},
    {device, "ltnc", global, false, 4, words({0})},
    {device, "saft", global, false, 4, words({0})},
    {device, "nsrt", global, false, 8, real(16000.0)},
    {device, "nsr#", global, false, 16, range(16000.0, 16000.0)},
    {device, "ring", global, false, 4, words({16000})},
    {device, "fsiz", global, false, 4, words({512})},
    {device, "fsz#", global, false, 16, range(128.0, 4096.0)},
    {device, "vfsz", global, false, 4, words({0})},
    {device, "stm#", global, false, 4, words({3})},
    {device, "stm#", input, false, 4, words({3})},
    {device, "stm#", output, false, 0, Bytes{}},
    {device, "slay", output, false, 8, words({0, 0})},
    {device, "slay", input, false, 24, words({1, 0, 1, 2, 0, 0})},
    {device, "slay", global, false, 24, words({1, 0, 1, 2, 0, 0})},

    {stream, "bcls", global, false, 4, code("aobj")},
    {stream, "clas", global, false, 4, code("astr")},
    {stream, "stdv", global, false, 4, words({2})},
    {stream, "lnam", global, false, 8, "Mirelune Microphone Input"},
    {stream, "lmak", global, false, 8, "Mirelune"},
    {stream, "ownd", global, false, 0, Bytes{}},
    {stream, "sact", global, true, 4, words({1})},
    {stream, "sdir", global, false, 4, words({1})},
    {stream, "term", global, false, 4, code("micr")},
    {stream, "schn", global, false, 4, words({1})},
    {stream, "ltnc", global, false, 4, words({0})},
    {stream, "sfmt", global, false, 40, bytesOf(pcm16kMono)},
    {stream, "pft ", global, false, 40, bytesOf(pcm16kMono)},
    {stream, "sfma", global, false, 56, bytesOf(AudioStreamRangedDescription{pcm16kMono, {16000.0, 16000.0}})},
    {stream, "pfta", global, false, 56, bytesOf(AudioStreamRangedDescription{pcm16kMono, {16000.0, 16000.0}})},

    {box, "bcls", global, false, 4, code("aobj")},
    {box, "clas", global, false, 4, code("abox")},
    {box, "stdv", global, false, 4, words({1})},
    {box, "lnam", global, false, 8, "Mirelune Audio"},
    {box, "lmak", global, false, 8, "Mirelune"},
    {box, "ownd", global, false, 0, Bytes{}},
    {box, "buid", global, false, 8, "com.mirelune.AudioBox"},
    {box, "tran", global, false, 4, code("blea")},
    {box, "bhau", global, false, 4, words({1})},
    {box, "bhvi", global, false, 4, words({0})},
    {box, "bhmi", global, false, 4, words({0})},
    {box, "bpro", global, false, 4, words({0})},
    {box, "bxon", global, true, 4, words({1})},
    {box, "bxof", global, false, 4, words({0})},
    {box, "bdv#", global, false, 4, words({2})},
    {box, "bcl#", global, false, 0, Bytes{}},
};

// Copies exactly four characters, so the text must have at least that many; a three-letter code
// carries a space, as in "uid ". The fifth byte stays zero as the terminator.
std::uint32_t selectorOf(const char* text) {
    char four[5] = {};
    std::memcpy(four, text, 4);
    return fourCC(four);
}

AudioObjectPropertyAddress addressOf(const char* selector, std::uint32_t scope = global) {
    return {selectorOf(selector), scope, 0};
}

struct Answer {
    OSStatus status;
    std::uint32_t size;
    Bytes bytes;
};

// The driver is told `bufferSize`, but the buffer has 64 bytes, more than the largest value of 56.
// A write past the stated size therefore stays in memory the test owns and shows up as a byte that
// is no longer 0xAB. `written` starts at a size that no row has, so a call that fails to set it is
// noticed.
Answer getData(AudioObjectID object, const AudioObjectPropertyAddress& address, std::uint32_t bufferSize,
               std::uint32_t qualifierSize = 0, const void* qualifier = nullptr) {
    Bytes buffer(64, 0xAB);
    std::uint32_t written = 0xFFFFFFFF;
    OSStatus status = driverTable().GetPropertyData(driver(), object, 1, &address, qualifierSize, qualifier,
                                                    bufferSize, &written, buffer.data());
    return {status, written, buffer};
}

std::string label(const Row& row) {
    return "object " + std::to_string(row.object) + " '" + row.selector + "' scope " + std::to_string(row.scope);
}

using PlugInPropertyTest = PlugInTest;

TEST_F(PlugInPropertyTest, EveryPropertyOfTheFourObjectsAnswersItsRow) {
    for (const Row& row : rows) {
        SCOPED_TRACE(label(row));
        const auto address = addressOf(row.selector, row.scope);
        EXPECT_TRUE(driverTable().HasProperty(driver(), row.object, 1, &address));
        // Starts as the opposite of the expected answer, so a call that returns ok without writing
        // it fails the check.
        bool settable = !row.settable;
        EXPECT_EQ(driverTable().IsPropertySettable(driver(), row.object, 1, &address, &settable), status::ok);
        EXPECT_EQ(settable, row.settable);
        std::uint32_t size = 0xFFFFFFFF;
        EXPECT_EQ(driverTable().GetPropertyDataSize(driver(), row.object, 1, &address, 0, nullptr, &size), status::ok);
        EXPECT_EQ(size, row.size);

        Answer answer = getData(row.object, address, 64);
        // ASSERT, not EXPECT: the code below reads `size` bytes or follows a string handle, which
        // a failed call would not have supplied.
        ASSERT_EQ(answer.status, status::ok);
        ASSERT_EQ(answer.size, row.size);
        if (const auto* text = std::get_if<std::string>(&row.value)) {
            PlugInString string;
            std::memcpy(&string, answer.bytes.data(), sizeof string);
            ASSERT_TRUE(PlugInStringIsString(string));
            EXPECT_EQ(PlugInStringText(string), *text);
            // A count of 1 means that the caller got a reference of its own and has to release it,
            // as the next line does.
            EXPECT_EQ(PlugInStringRetainCount(string), 1u);
            PlugInStringRelease(string);
        } else {
            const Bytes& expected = std::get<Bytes>(row.value);
            EXPECT_EQ(Bytes(answer.bytes.begin(), answer.bytes.begin() + answer.size), expected);
        }
    }
}

TEST_F(PlugInPropertyTest, SelectorsOutsideAnObjectsTableAreUnknown) {
    struct Case {
        AudioObjectID object;
        const char* selector;
    };
    // The first four selectors are valid for another object: "lnam" for the device, stream and
    // box, "sact" for the stream, "nsrt" and "goin" for the device. A lookup by selector alone
    // would accept them.
    const Case cases[] = {{plugIn, "lnam"}, {device, "sact"}, {stream, "nsrt"}, {box, "goin"}, {device, "zzzz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + " " + c.selector);
        const auto address = addressOf(c.selector);
        bool settable = true;
        std::uint32_t size = 0;
        EXPECT_FALSE(driverTable().HasProperty(driver(), c.object, 1, &address));
        EXPECT_EQ(driverTable().IsPropertySettable(driver(), c.object, 1, &address, &settable), status::unknownProperty);
        EXPECT_EQ(driverTable().GetPropertyDataSize(driver(), c.object, 1, &address, 0, nullptr, &size),
                  status::unknownProperty);
        EXPECT_EQ(getData(c.object, address, 64).status, status::unknownProperty);
    }
}

// A buffer smaller than the value leaves it untouched; lists give the whole entries that fit.
TEST_F(PlugInPropertyTest, BuffersTakeWholeValuesOrWholeIdentifiers) {
    struct Case {
        AudioObjectID object;
        const char* selector;
        std::uint32_t scope;
        std::uint32_t bufferSize;
        OSStatus status;
        Bytes written;
    };
    // The plug-in's "ownd" holds the identifiers 4 and 2: a buffer of 6 bytes takes the first and
    // leaves two bytes over, and one of 0 bytes is ok with nothing written. "dev#" also holds an
    // identifier but counts as a single value, so 3 bytes are refused, while the stream list
    // "stm#" answers ok and empty for the same size.
    const Case cases[] = {
        {device, "nsrt", global, 4, status::badPropertySize, {}},
        {device, "nsrt", global, 7, status::badPropertySize, {}},
        {plugIn, "dev#", global, 3, status::badPropertySize, {}},
        {plugIn, "lmak", global, 4, status::badPropertySize, {}},
        {stream, "sfmt", global, 39, status::badPropertySize, {}},
        {device, "slay", input, 23, status::badPropertySize, {}},
        {plugIn, "ownd", global, 0, status::ok, {}},
        {plugIn, "ownd", global, 4, status::ok, words({4})},
        {plugIn, "ownd", global, 6, status::ok, words({4})},
        {plugIn, "ownd", global, 8, status::ok, words({4, 2})},
        {device, "stm#", input, 3, status::ok, {}},
        {device, "stm#", global, 6, status::ok, words({3})},
        {device, "ownd", input, 2, status::ok, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " buffer " + std::to_string(c.bufferSize));
        Answer answer = getData(c.object, addressOf(c.selector, c.scope), c.bufferSize);
        EXPECT_EQ(answer.status, c.status);
        // After a refusal the reported size is not used; the whole buffer must then still hold the
        // fill.
        const std::size_t written = c.status == status::ok ? answer.size : 0;
        if (c.status == status::ok) {
            EXPECT_EQ(answer.size, c.written.size());
        }
        EXPECT_EQ(Bytes(answer.bytes.begin(), answer.bytes.begin() + written), c.written);
        // Covers unused bytes inside the stated size too: with a buffer of 6 and one identifier,
        // bytes 4 to 63 must be untouched.
        EXPECT_EQ(Bytes(answer.bytes.begin() + written, answer.bytes.end()), Bytes(64 - written, 0xAB));
    }
}

TEST_F(PlugInPropertyTest, UIDTranslationAnswersOnlyForTheExactUIDString) {
    PlugInString deviceUID = PlugInStringCreate("com.mirelune.AudioDevice");
    PlugInString boxUID = PlugInStringCreate("com.mirelune.AudioBox");
    // Same length as the device UID and different only in the last letter, so comparing the length
    // or a prefix would not be enough.
    PlugInString other = PlugInStringCreate("com.mirelune.AudioDevicf");
    // Readable memory that is no string: the driver has to tell by its content, since the handle
    // is not null.
    const std::uint32_t notAString[4] = {fourCC("abcd"), 1, 0, 0};
    const void* const notAStringHandle = notAString;
    const PlugInString nullString = nullptr;
    // The qualifier points to a variable that holds the handle, which is why its proper size is 8
    // and a null handle is a different case from a null qualifier.
    struct Case {
        const char* name;
        std::uint32_t qualifierSize;
        const void* qualifier;
        std::uint32_t toDevice;
        std::uint32_t toBox;
    };
    const Case cases[] = {
        {"the device UID", 8, &deviceUID, 2, 0},
        {"the box UID", 8, &boxUID, 0, 4},
        {"another text", 8, &other, 0, 0},
        {"a qualifier of size 4", 4, &deviceUID, 0, 0},
        {"no qualifier", 8, nullptr, 0, 0},
        {"a null handle", 8, &nullString, 0, 0},
        {"a handle that is no string", 8, &notAStringHandle, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each qualifier is put to both translations. A UID that matches nothing is no error: the
        // status is ok and the identifier is 0.
        Answer device = getData(plugIn, addressOf("uidd"), 4, c.qualifierSize, c.qualifier);
        Answer box = getData(plugIn, addressOf("uidb"), 4, c.qualifierSize, c.qualifier);
        EXPECT_EQ(device.status, status::ok);
        EXPECT_EQ(box.status, status::ok);
        EXPECT_EQ(Bytes(device.bytes.begin(), device.bytes.begin() + 4), words({c.toDevice}));
        EXPECT_EQ(Bytes(box.bytes.begin(), box.bytes.begin() + 4), words({c.toBox}));
    }
    for (PlugInString string : {deviceUID, boxUID, other}) PlugInStringRelease(string);
}

TEST_F(PlugInPropertyTest, OnlyTheStreamActivityAndTheBoxAcquisitionCanBeSet) {
    struct Case {
        const char* name;
        AudioObjectID object;
        const char* selector;
        std::uint32_t dataSize;
        std::uint32_t value;
        OSStatus status;
        std::uint32_t activeAfter;
    };
    // A refused call must leave the activity at the 1 set before it, although the value sent is 0.
    // The box answers ok to "bxon" with 0, yet its acquisition still reads back as 1.
    const Case cases[] = {
        {"'sact' 0", stream, "sact", 4, 0, status::ok, 0},
        {"'sact' 5 reads back 1", stream, "sact", 4, 5, status::ok, 1},
        {"'sact' of 8 bytes", stream, "sact", 8, 0, status::badPropertySize, 1},
        {"'bxon' changes nothing", box, "bxon", 4, 0, status::ok, 1},
        {"another box property", box, "bhau", 4, 0, status::unsupportedOperation, 1},
        {"the device's rate", device, "nsrt", 8, 0, status::unsupportedOperation, 1},
        {"the plug-in", plugIn, "bcls", 4, 0, status::unsupportedOperation, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because the first one turns the stream off.
        gInputStreamIsActive = 1;
        const auto address = addressOf(c.selector);
        // Eight bytes, so that the rows with a data size of 8 stay inside the array. On a
        // little-endian machine the first four hold the value as a 32-bit word.
        const std::uint64_t data[1] = {c.value};
        EXPECT_EQ(driverTable().SetPropertyData(driver(), c.object, 1, &address, 0, nullptr, c.dataSize, data),
                  c.status);
        EXPECT_EQ(getData(stream, addressOf("sact"), 4).bytes[0], c.activeAfter);
        EXPECT_EQ(getData(box, addressOf("bxon"), 4).bytes[0], 1);
    }
    const auto sact = addressOf("sact");
    // The size of 4 is right here; missing data is reported with the same status as a wrong size.
    EXPECT_EQ(driverTable().SetPropertyData(driver(), stream, 1, &sact, 0, nullptr, 4, nullptr),
              status::badPropertySize);
}

TEST_F(PlugInPropertyTest, DeviceIsRunningWhileAClientHasStartedIO) {
    EXPECT_EQ(getData(device, addressOf("goin"), 4).bytes[0], 0);
    // This test creates no ring file, so starting IO must succeed without one.
    ASSERT_EQ(driverTable().StartIO(driver(), device, 7), status::ok);
    EXPECT_EQ(getData(device, addressOf("goin"), 4).bytes[0], 1);
    ASSERT_EQ(driverTable().StopIO(driver(), device, 7), status::ok);
    EXPECT_EQ(getData(device, addressOf("goin"), 4).bytes[0], 0);
}

TEST_F(PlugInPropertyTest, CallsOnAMissingObjectOrAddressFailAsPublished) {
    const auto address = addressOf("bcls");
    std::uint32_t size = 0;
    bool settable = false;
    Bytes buffer(8);
    auto& table = driverTable();
    EXPECT_FALSE(table.HasProperty(driver(), 5, 1, &address));
    EXPECT_FALSE(table.HasProperty(driver(), 0, 1, &address));
    EXPECT_FALSE(table.HasProperty(driver(), 1, 1, nullptr));
    // The status for a missing object depends on the call: IsPropertySettable gives
    // illegalOperation, though an unknown selector gets unknownProperty from it, while the size
    // and data calls give unknownProperty in both cases. A missing output pointer is answered like
    // a missing object.
    EXPECT_EQ(table.IsPropertySettable(driver(), 5, 1, &address, &settable), status::illegalOperation);
    EXPECT_EQ(table.IsPropertySettable(driver(), 1, 1, nullptr, &settable), status::illegalOperation);
    EXPECT_EQ(table.IsPropertySettable(driver(), 1, 1, &address, nullptr), status::illegalOperation);
    EXPECT_EQ(table.GetPropertyDataSize(driver(), 5, 1, &address, 0, nullptr, &size), status::unknownProperty);
    EXPECT_EQ(table.GetPropertyDataSize(driver(), 1, 1, &address, 0, nullptr, nullptr), status::unknownProperty);
    EXPECT_EQ(table.GetPropertyData(driver(), 5, 1, &address, 0, nullptr, 8, &size, buffer.data()),
              status::unknownProperty);
    EXPECT_EQ(table.GetPropertyData(driver(), 1, 1, &address, 0, nullptr, 8, nullptr, buffer.data()),
              status::unknownProperty);
    EXPECT_EQ(table.GetPropertyData(driver(), 1, 1, &address, 0, nullptr, 8, &size, nullptr), status::unknownProperty);
    EXPECT_EQ(table.SetPropertyData(driver(), 3, 1, nullptr, 0, nullptr, 4, buffer.data()),
              status::unsupportedOperation);
}

TEST_F(PlugInPropertyTest, PropertyCallsWriteTheirLogLines) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the addresses they use
        // are static.
        void (*call)();
        std::vector<std::string> lines;
    };
    static const auto nsrt = addressOf("nsrt");
    static const auto bogus = addressOf("zzzz", input);
    // The scope is logged as a decimal number: 1735159650 is 0x676C6F62, the letters "glob", and
    // 1768845428 is "inpt". An unknown selector gives two lines, the request and then the outcome.
    // GetPropertyData logs the buffer size it was given, while the existence and size calls log 0.
    const Case cases[] = {
        {"data of the device's rate",
         [] { getData(device, nsrt, 8); },
         {"MireluneAudio: GetPropertyData object=2 selector=nsrt scope=1735159650 element=0 dataSize=8"}},
        {"data of an unknown selector",
         [] { getData(stream, bogus, 4); },
         {"MireluneAudio: GetPropertyData object=3 selector=zzzz scope=1768845428 element=0 dataSize=4",
          "MireluneAudio: GetPropertyData unknown object=3 selector=zzzz scope=1768845428 element=0 dataSize=4"}},
        {"existence, known and unknown",
         [] {
             // Three calls and three lines, but not one each: the box has no "nsrt", so the first
             // call logs the request and a false result, the missing object 9 logs nothing, and
             // the null address logs the precheck line.
             driverTable().HasProperty(driver(), 4, 1, &nsrt);
             driverTable().HasProperty(driver(), 9, 1, &nsrt);
             driverTable().HasProperty(driver(), 1, 1, nullptr);
         },
         {"MireluneAudio: HasProperty object=4 selector=nsrt scope=1735159650 element=0 dataSize=0",
          "MireluneAudio: HasProperty false object=4 selector=nsrt scope=1735159650 element=0 dataSize=0",
          "MireluneAudio: HasProperty false-precheck object=1 null-address dataSize=0"}},
        {"settable on a missing object",
         [] {
             bool settable;
             driverTable().IsPropertySettable(driver(), 5, 1, &nsrt, &settable);
         },
         {"MireluneAudio: IsPropertySettable illegal object=5"}},
        {"size of an unknown selector",
         [] {
             std::uint32_t size;
             driverTable().GetPropertyDataSize(driver(), 1, 1, &nsrt, 0, nullptr, &size);
         },
         {"MireluneAudio: GetPropertyDataSize object=1 selector=nsrt scope=1735159650 element=0 dataSize=0",
          "MireluneAudio: GetPropertyDataSize unknown object=1 selector=nsrt scope=1735159650 element=0 dataSize=0"}},
        {"setting the activity",
         [] {
             const std::uint32_t one = 1;
             static const auto sact = addressOf("sact");
             driverTable().SetPropertyData(driver(), 3, 1, &sact, 0, nullptr, 4, &one);
         },
         {"MireluneAudio: SetPropertyData object=3 selector=sact scope=1735159650 element=0 dataSize=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves only the lines of this row's call; the whole list is compared, so an extra line
        // fails as well.
        clearLog();
        c.call();
        EXPECT_EQ(logLines(), c.lines);
    }
}

}  // namespace
}  // namespace mireluneaudio::testing
