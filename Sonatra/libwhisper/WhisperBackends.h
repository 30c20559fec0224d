#pragma once

namespace sonatra::WhisperBackends {

// Loads ggml's CPU modules from the folder of the whisper.cpp library, once per process: ggml
// keeps the best one this processor runs. Routes whisper.cpp's log to ours, keeping its errors
// and the line that names the module chosen. Safe from any thread.
void load();

}  // namespace sonatra::WhisperBackends
