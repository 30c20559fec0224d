#pragma once

namespace sonatra {

// The threads one Whisper transcription decodes on, in this process or in the whisper.cpp tool,
// given the cores the process may use. ggml's threads spin while they wait for each other: on
// idle cores a third or fourth thread brings almost nothing, and on cores other work shares
// each one past the second makes the transcription several times slower.
int whisperThreadCount(int allowedCores);

}  // namespace sonatra
