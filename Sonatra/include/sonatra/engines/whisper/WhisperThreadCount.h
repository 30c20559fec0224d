#pragma once

#include <platform/ProcessorLoad.h>

namespace sonatra {

// The threads one Whisper transcription decodes on, in this process or in the whisper.cpp tool,
// chosen as it starts: the cores this process may use that no other runnable thread holds then,
// at least one, at most mostUsefulWhisperThreads. On idle cores each thread still pays: 1, 2, 4
// and 6 threads take 2.1, 1.2, 0.62 and 0.48 s over 5 s of speech. ggml's threads spin while
// they wait for each other at every step of the model, so one that shares its core with other
// work stalls all of them: on 6 cores another job keeps busy, 6 threads take 3.2 s against 0.56 s
// for 4 on the same cores when they are idle.
int whisperThreadCount(const platform::ProcessorLoadReading& load);
// From the load now.
int whisperThreadCount();

// Past this whisper.cpp gains nothing from another thread on a model of the tiny one's width.
inline constexpr int mostUsefulWhisperThreads = 8;

}  // namespace sonatra
