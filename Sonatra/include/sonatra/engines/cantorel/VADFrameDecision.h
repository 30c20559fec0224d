#pragma once

namespace sonatra {

// What the voice-activity detector found in one block of audio.
struct VADFrameDecision {
    bool isSpeech = false;       // speech at the end of the block
    bool speechStarted = false;  // at least one start within the block
    bool speechEnded = false;    // at least one end within the block

    friend bool operator==(const VADFrameDecision&, const VADFrameDecision&) = default;
};

}  // namespace sonatra
