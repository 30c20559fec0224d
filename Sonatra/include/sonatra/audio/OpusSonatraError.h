/*
 * Turns an empty frame list into a typed error, built through emptyAudio() because the constructor
 * is private.
 */
#pragma once

#include <base/Error.h>

namespace sonatra {

// The WAV encoder was handed no frames.
class OpusSonatraError : public base::Error {
public:
    enum class Kind { emptyAudio };
    static OpusSonatraError emptyAudio() { return OpusSonatraError(Kind::emptyAudio); }
    Kind kind() const noexcept { return kind_; }
    friend bool operator==(const OpusSonatraError& a, const OpusSonatraError& b) { return a.kind_ == b.kind_; }

private:
    // The base receives the enumerator's position, 0 here; a case inserted before it would change
    // that number.
    explicit OpusSonatraError(Kind kind) : base::Error("OpusSonatraError", static_cast<int>(kind), "emptyAudio"), kind_(kind) {}
    Kind kind_;
};

}  // namespace sonatra
