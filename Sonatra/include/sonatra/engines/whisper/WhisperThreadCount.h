#pragma once

#include <platform/ProcessorLoad.h>

namespace sonatra {

// The threads one Whisper transcription decodes on, in this process or in the whisper.cpp tool,
// chosen as it starts: the cores this process may use that no other runnable thread holds then,
// at least one, at most mostUsefulWhisperThreads. On idle cores each thread up to six still
// pays: 1, 2, 4 and 6 threads take 0.93, 0.49, 0.26 and 0.22 s over 5 s of speech (the tiny
// model's shape). ggml's threads spin while they wait for each other at every step of the model,
// so one that shares its core with other work stalls all of them: with one of six cores taken by
// other work, 6 threads take 2.3 s where 4 take 0.34 s; beside a spinning thread for every core,
// 1 thread takes 1.2 to 1.3 s, 2 take 1.0 to 1.5 s, 4 and 6 take 2.1 to 2.9 s.
int whisperThreadCount(const platform::ProcessorLoadReading& load);
// From the load now.
int whisperThreadCount();

// Past eight a thread more gains little: on 12 idle cores 12 threads take 0.16 s where 8 take
// 0.16 to 0.17 s, and each one more is one more that other work can stall.
inline constexpr int mostUsefulWhisperThreads = 8;

}  // namespace sonatra
