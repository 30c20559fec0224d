#pragma once

#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <filesystem>

namespace sonatra {

// How the Whisper engine of this system fetches a model: the variant's one ggml file from the
// model repository on the request's hub, into the folder "openai_whisper-" + variant under the
// download base, with the file's record beside it (WhisperModelRecord). The bytes go first to
// that folder's name + ".partial", which the model store reports as a partial download and the
// next attempt resumes when the server's validator still matches; the whole file is checked
// against the size the answer promised and the hub's SHA-256 where it names one, and a file that
// fails is discarded. Returns the folder. Runs on the calling thread's network access manager.
QCoro::Task<std::filesystem::path> downloadWhisperModel(CoreWhisperPackage::ModelDownload request,
                                                        CoreWhisperPackage::FractionHandler progress, base::CancellationToken token);

}  // namespace sonatra
