// Speech service replies are outside input: the general and the stream parser never fail, the
// Deepgram parser only with a JSON reader's error.
#include <sonatra/cloud/CloudTranscriptionResponseParser.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const base::Bytes body(data, data + size);
    const sonatra::CloudTranscriptionResponseParser parser;
    parser.parse(body);
    parser.parseStreamFragments(body);
    try {
        parser.parseDeepgram(body);
    } catch (const std::exception&) {
    }
    return 0;
}
