/*
 * Reads an option value as one of four payload types without throwing. Each accessor asks the
 * variant for its own alternative and returns a pointer into the object, or null on a mismatch, so
 * the pointer lasts only while that value is alive and unchanged.
 */
#include <keelbase/catalogue/TranscriptionProviderOption.h>

namespace keelbase {

const std::string* TranscriptionProviderOptionValue::stringValue() const {
    auto* payload = std::get_if<String>(&value);
    return payload ? &payload->value : nullptr;
}

const double* TranscriptionProviderOptionValue::numberValue() const {
    auto* payload = std::get_if<Number>(&value);
    return payload ? &payload->value : nullptr;
}

const bool* TranscriptionProviderOptionValue::booleanValue() const {
    auto* payload = std::get_if<Boolean>(&value);
    return payload ? &payload->value : nullptr;
}

const std::vector<std::string>* TranscriptionProviderOptionValue::stringsValue() const {
    auto* payload = std::get_if<Strings>(&value);
    return payload ? &payload->value : nullptr;
}

}  // namespace keelbase
