#include <sondrift/testing/RemoteReportStream.h>

#include <opus.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace sondrift::testing::RemoteReportStream {
namespace {

constexpr std::size_t firstFragmentBytes = 20;  // the length byte and 19 packet bytes
constexpr std::size_t continuationBytes = 27;

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t little32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t little16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::vector<std::int16_t> samplesOf(const std::string& bytes, std::size_t from, std::size_t length) {
    std::vector<std::int16_t> samples(length / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(little16(bytes, from + 2 * i));
    return samples;
}

// The data chunk of a RIFF file, after checking the format chunk before it.
std::vector<std::int16_t> wavSamples(const std::string& bytes, const std::filesystem::path& path) {
    const auto refuse = [&](const std::string& why) { throw std::runtime_error(path.string() + ": " + why); };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) refuse("not a WAV file");
    bool formatChecked = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t length = little32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (length > bytes.size() - body) refuse("chunk \"" + id + "\" runs past the end of the file");
        if (id == "fmt ") {
            if (length < 16) refuse("short format chunk");
            const std::uint16_t encoding = little16(bytes, body), channels = little16(bytes, body + 2), bits = little16(bytes, body + 14);
            const std::uint32_t rate = little32(bytes, body + 4);
            if (encoding != 1 || channels != 1 || rate != sampleRate || bits != 16)
                refuse("needs 16 kHz mono 16-bit PCM, has encoding " + std::to_string(encoding) + ", " + std::to_string(channels) +
                       " channels, " + std::to_string(rate) + " Hz, " + std::to_string(bits) + " bits");
            formatChecked = true;
        } else if (id == "data") {
            if (!formatChecked) refuse("data before the format chunk");
            return samplesOf(bytes, body, length);
        }
        at = body + length + (length & 1);
    }
    refuse("no data chunk");
    return {};
}

// Over at least half of the shorter signal: a few samples alone always look alike.
double normalisedProduct(const std::vector<double>& a, const std::vector<double>& b, long shift) {
    double product = 0, energyA = 0, energyB = 0;
    std::size_t overlap = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const long j = static_cast<long>(i) + shift;
        if (j < 0 || j >= static_cast<long>(b.size())) continue;
        ++overlap;
        product += a[i] * b[static_cast<std::size_t>(j)];
        energyA += a[i] * a[i];
        energyB += b[static_cast<std::size_t>(j)] * b[static_cast<std::size_t>(j)];
    }
    if (2 * overlap < std::min(a.size(), b.size())) return 0;
    return energyA > 0 && energyB > 0 ? product / std::sqrt(energyA * energyB) : 0;
}

double bestOverShifts(const std::vector<double>& a, const std::vector<double>& b, long fromShift, long toShift) {
    double best = 0;
    for (long shift = fromShift; shift <= toShift; ++shift) best = std::max(best, normalisedProduct(a, b, shift));
    return best;
}

// Loudness of 10 ms steps, without its mean, so that silence against silence counts for nothing.
std::vector<double> envelope(const std::vector<std::int16_t>& samples) {
    constexpr std::size_t step = sampleRate / 100;
    std::vector<double> levels;
    for (std::size_t at = 0; at + step <= samples.size(); at += step) {
        double energy = 0;
        for (std::size_t i = at; i < at + step; ++i) energy += double(samples[i]) * samples[i];
        levels.push_back(std::sqrt(energy / step));
    }
    double mean = 0;
    for (double level : levels) mean += level;
    if (!levels.empty()) mean /= static_cast<double>(levels.size());
    for (double& level : levels) level -= mean;
    return levels;
}

// Where the samples before `end`, which is a zero, fall in a straight line to it over at least
// eight steps: the fade a short read ends in. `end` when they do not.
std::size_t fadeStart(const std::vector<std::int16_t>& samples, std::size_t end) {
    constexpr std::size_t shortestFade = 8;
    if (end < shortestFade || samples[end - 1] == 0) return end;
    const bool positive = samples[end - 1] > 0;
    const int step = std::abs(samples[end - 1]);
    std::size_t first = end - 1;
    while (first > 0 && samples[first - 1] != 0 && (samples[first - 1] > 0) == positive &&
           std::abs(std::abs(samples[first - 1]) - std::abs(samples[first]) - step) <= 1)
        --first;
    return end - first >= shortestFade ? first : end;
}

}  // namespace

Payload microphonePress() { return {0x40, 0x20, 0x09, 0x00, 0x05, 0x00, 0x04, 0x00, 0x1B, 0x3A, 0x00, 0x20, 0x00}; }
Payload microphoneRelease() { return {0x40, 0x20, 0x09, 0x00, 0x05, 0x00, 0x04, 0x00, 0x1B, 0x3A, 0x00, 0x00, 0x00}; }

Payload buttonReport(std::uint16_t mask) { return {0xFB, static_cast<std::uint8_t>(mask >> 8), static_cast<std::uint8_t>(mask & 0xFF)}; }

std::vector<Payload> voiceFramePayloads(const std::vector<std::uint8_t>& opusPacket) {
    if (opusPacket.empty() || opusPacket.size() > 255) throw std::invalid_argument("an Opus packet of 1 to 255 bytes");
    Payload frame{static_cast<std::uint8_t>(opusPacket.size())};
    frame.insert(frame.end(), opusPacket.begin(), opusPacket.end());
    Payload start = {0x40, 0x20, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x1B, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::size_t firstPart = std::min(firstFragmentBytes, frame.size());
    start.insert(start.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(firstPart));
    std::vector<Payload> payloads{start};
    for (std::size_t at = firstPart; at < frame.size(); at += continuationBytes) {
        const std::size_t length = std::min(continuationBytes, frame.size() - at);
        Payload continuation = {0x40, 0x10, static_cast<std::uint8_t>(length), 0x00};
        continuation.insert(continuation.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                            frame.begin() + static_cast<std::ptrdiff_t>(at + length));
        payloads.push_back(std::move(continuation));
    }
    return payloads;
}

std::vector<std::vector<std::uint8_t>> encode(const std::vector<std::int16_t>& samples) {
    int error = OPUS_OK;
    const std::unique_ptr<OpusEncoder, void (*)(OpusEncoder*)> encoder(
        opus_encoder_create(sampleRate, 1, OPUS_APPLICATION_RESTRICTED_LOWDELAY, &error), opus_encoder_destroy);
    if (!encoder) throw std::runtime_error(opus_strerror(error));
    opus_encoder_ctl(encoder.get(), OPUS_SET_BANDWIDTH(OPUS_BANDWIDTH_WIDEBAND));
    opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(32000));
    std::vector<std::vector<std::uint8_t>> packets;
    unsigned char buffer[1500];
    for (std::size_t start = 0; start < samples.size(); start += frameSamples) {
        std::vector<opus_int16> pcm(frameSamples, 0);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(start), std::min<std::size_t>(frameSamples, samples.size() - start), pcm.begin());
        const int length = opus_encode(encoder.get(), pcm.data(), frameSamples, buffer, sizeof buffer);
        if (length < 0) throw std::runtime_error(opus_strerror(length));
        packets.emplace_back(buffer, buffer + length);
    }
    return packets;
}

std::vector<RemoteReport> fromSamples(const std::vector<std::int16_t>& samples) {
    std::vector<RemoteReport> reports{{microphonePress(), std::chrono::milliseconds(0)}};
    std::chrono::milliseconds at{0};
    for (const auto& packet : encode(samples)) {
        at += framePeriod;
        for (Payload& payload : voiceFramePayloads(packet)) reports.push_back({std::move(payload), at});
    }
    reports.push_back({microphoneRelease(), at + framePeriod});
    return reports;
}

std::vector<RemoteReport> fromFile(const std::filesystem::path& speech) { return fromSamples(readSpeechSamples(speech)); }

std::vector<std::int16_t> readSpeechSamples(const std::filesystem::path& speech) {
    const std::string bytes = fileBytes(speech);
    if (speech.extension() == ".raw") return samplesOf(bytes, 0, bytes.size());
    return wavSamples(bytes, speech);
}

double correlation(const std::vector<std::int16_t>& reference, const std::vector<std::int16_t>& other, int maxLagSamples) {
    const std::vector<double> a(reference.begin(), reference.end()), b(other.begin(), other.end());
    return bestOverShifts(a, b, -maxLagSamples, maxLagSamples);
}

// The loudness of the reference's half seconds, each against `other` where the one before it
// matched best, give or take 100 ms: a writer that fell behind or a reader that skipped moves
// the speech a little at a time, never at random. Weighted by each piece's loudness; a piece
// past the end of `other` counts as not found.
double envelopeCorrelation(const std::vector<std::int16_t>& reference, const std::vector<std::int16_t>& other) {
    constexpr long piece = 50, drift = 10;
    const std::vector<double> a = envelope(reference), b = envelope(other);
    long shift = -static_cast<long>(a.size()) / 2;
    double best = 0;
    for (long candidate = shift; candidate <= static_cast<long>(b.size()); ++candidate)
        if (const double value = normalisedProduct(a, b, candidate); value > best) best = value, shift = candidate;
    double matched = 0, weight = 0;
    for (long start = 0; start + piece / 2 <= static_cast<long>(a.size()); start += piece) {
        const std::vector<double> part(a.begin() + start, a.begin() + std::min<long>(start + piece, static_cast<long>(a.size())));
        const long length = static_cast<long>(part.size());
        double found = 0;
        long foundShift = shift;
        for (long candidate = shift - drift; candidate <= shift + drift; ++candidate) {
            const long at = start + candidate;
            if (at < 0 || at + length > static_cast<long>(b.size())) continue;
            const double value = normalisedProduct(part, std::vector<double>(b.begin() + at, b.begin() + at + length), 0);
            if (value > found) found = value, foundShift = candidate;
        }
        double energy = 0;
        for (double level : part) energy += level * level;
        matched += found * energy, weight += energy, shift = foundShift;
    }
    return weight > 0 ? matched / weight : 0;
}

std::vector<std::int16_t> withoutFilledSilence(const std::vector<std::int16_t>& samples) {
    constexpr std::size_t shortestGap = sampleRate / 100;
    std::vector<std::int16_t> kept;
    kept.reserve(samples.size());
    for (std::size_t at = 0; at < samples.size();) {
        if (samples[at] != 0) {
            kept.push_back(samples[at++]);
            continue;
        }
        std::size_t end = at;
        while (end < samples.size() && samples[end] == 0) ++end;
        kept.push_back(0);
        const std::size_t fade = fadeStart(kept, kept.size() - 1);
        kept.pop_back();
        if (fade < kept.size())
            kept.resize(fade);
        else if (end - at < shortestGap)
            kept.insert(kept.end(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return kept;
}

bool endsInFilledSilence(const std::vector<std::int16_t>& samples, std::size_t count) {
    if (samples.size() <= count) return false;
    const auto tail = samples.end() - static_cast<std::ptrdiff_t>(count);
    return std::all_of(tail, samples.end(), [](std::int16_t sample) { return sample == 0; }) &&
           std::any_of(samples.begin(), tail, [](std::int16_t sample) { return sample != 0; });
}

}  // namespace sondrift::testing::RemoteReportStream
