#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>

#include <mecab.h>

#include <mutex>

namespace mirelunefeature {

namespace {

// The dictionary's features of a word, comma-separated; IPADIC's eighth is its reading.
constexpr std::size_t mecabReadingFeature = 7;

std::optional<std::string> mecabFeature(std::string_view features, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t field = 0; field < index; ++field) {
        start = features.find(',', start);
        if (start == std::string_view::npos) return std::nullopt;
        ++start;
    }
    const std::string_view value = features.substr(start, features.find(',', start) - start);
    if (value.empty() || value == "*") return std::nullopt;
    return std::string(value);
}

// UTF-16 units of UTF-8 bytes: four-byte sequences are two units, other sequences one.
std::size_t mecabUtf16Length(std::string_view bytes) {
    std::size_t units = 0;
    for (unsigned char byte : bytes) {
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

class MecabJapaneseWordSegmenter final : public JapaneseWordSegmenter {
public:
    MecabJapaneseWordSegmenter() : tagger_(mecab_new2("")) {}
    ~MecabJapaneseWordSegmenter() override {
        if (tagger_) mecab_destroy(tagger_);
    }

    std::vector<JapaneseWord> words(std::string_view text) const override {
        std::vector<JapaneseWord> found;
        if (!tagger_ || text.empty()) return found;
        std::lock_guard lock(mutex_);  // a tagger parses one text at a time
        for (const mecab_node_t* node = mecab_sparse_tonode2(tagger_, text.data(), text.size()); node; node = node->next) {
            if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) continue;
            const auto offset = static_cast<std::size_t>(node->surface - text.data());
            found.push_back({mecabUtf16Length(text.substr(0, offset)), mecabUtf16Length(text.substr(offset, node->length)),
                             node->feature ? mecabFeature(node->feature, mecabReadingFeature) : std::nullopt});
        }
        return found;
    }

private:
    mecab_t* tagger_;
    mutable std::mutex mutex_;
};

}  // namespace

std::unique_ptr<JapaneseWordSegmenter> makeMecabJapaneseWordSegmenter() { return std::make_unique<MecabJapaneseWordSegmenter>(); }

}  // namespace mirelunefeature
