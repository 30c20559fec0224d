#pragma once

namespace sonatra::WhisperBackends {

// Loads ggml's CPU modules from the folder of the whisper.cpp library, once per process: ggml
// keeps the best one this processor runs. Of whisper.cpp's log, the line that names the module
// chosen goes to ours. Safe from any thread.
void load();

}  // namespace sonatra::WhisperBackends
