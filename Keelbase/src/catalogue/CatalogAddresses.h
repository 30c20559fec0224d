#pragma once

// Every public address the catalogue names: model hubs, reference pages and the endpoints and
// pages of the cloud speech services. Each is the service's documented public host.
#include <string_view>

namespace keelbase::addresses {

// Model hubs (web origins: scheme and host, no trailing slash).
inline constexpr std::string_view huggingFaceOrigin = "https://huggingface.co";
inline constexpr std::string_view huggingFaceMirrorOrigin = "https://hf-mirror.com";
inline constexpr std::string_view modelScopeOrigin = "https://modelscope.cn";

// Reference pages of the on-device rows; a hub repository's page is the hub origin, "/" and its id.
inline constexpr std::string_view modelHub = huggingFaceOrigin;
// The Whisper rows' models: on this system the ggml files of the whisper.cpp repository.
inline constexpr std::string_view whisperModelsRepository = "ggerganov/whisper.cpp";
inline constexpr std::string_view systemSpeechReference = "https://developer.apple.com/documentation/speech/speechanalyzer";

// The local speech server the user runs on this machine.
inline constexpr std::string_view localServerBaseURL = "http://127.0.0.1:8080";
inline constexpr std::string_view localServerRealtimeURL = "ws://127.0.0.1:8080";

// Cloud speech services.
inline constexpr std::string_view openAIBaseURL = "https://api.openai.com/v1";
inline constexpr std::string_view openAIKeys = "https://platform.openai.com/api-keys";
inline constexpr std::string_view openAIConsole = "https://platform.openai.com";

inline constexpr std::string_view cartesiaBaseURL = "https://api.cartesia.ai";
inline constexpr std::string_view cartesiaKeys = "https://play.cartesia.ai/keys";

inline constexpr std::string_view elevenLabsBaseURL = "https://api.elevenlabs.io/v1";
inline constexpr std::string_view elevenLabsKeys = "https://elevenlabs.io/app/developers/api-keys";

inline constexpr std::string_view groqBaseURL = "https://api.groq.com/openai/v1";
inline constexpr std::string_view groqKeys = "https://console.groq.com/keys";

inline constexpr std::string_view mistralBaseURL = "https://api.mistral.ai";
inline constexpr std::string_view mistralConsole = "https://console.mistral.ai";

inline constexpr std::string_view sonioxBaseURL = "https://api.soniox.com/v1";
inline constexpr std::string_view sonioxRealtimeURL = "wss://stt-rt.soniox.com/transcribe-websocket";
inline constexpr std::string_view sonioxConsole = "https://console.soniox.com";

inline constexpr std::string_view deepgramBaseURL = "https://api.deepgram.com/v1";
inline constexpr std::string_view deepgramKeys = "https://console.deepgram.com/project/keys";
inline constexpr std::string_view deepgramConsole = "https://console.deepgram.com";

inline constexpr std::string_view assemblyAIBaseURL = "https://api.assemblyai.com";
inline constexpr std::string_view assemblyAIConsole = "https://www.assemblyai.com/dashboard";

inline constexpr std::string_view fireworksBaseURL = "https://audio-prod.us-virginia-1.direct.fireworks.ai/v1";
inline constexpr std::string_view fireworksConsole = "https://fireworks.ai/api-keys";

inline constexpr std::string_view doubaoBaseURL = "wss://openspeech.bytedance.com/api/v3/sauc/bigmodel_nostream";
inline constexpr std::string_view doubaoRealtimeURL = "wss://openspeech.bytedance.com/api/v3/sauc/bigmodel_async";
inline constexpr std::string_view doubaoConsole = "https://console.volcengine.com/speech/app";

inline constexpr std::string_view glmBaseURL = "https://open.bigmodel.cn/api/paas/v4/audio/transcriptions";
inline constexpr std::string_view glmConsole = "https://open.bigmodel.cn";

inline constexpr std::string_view aliyunBaseURL = "https://dashscope.aliyuncs.com/compatible-mode/v1/chat/completions";
inline constexpr std::string_view aliyunRealtimeURL = "wss://dashscope.aliyuncs.com/api-ws/v1/realtime";
inline constexpr std::string_view aliyunConsole = "https://bailian.console.aliyun.com";

inline constexpr std::string_view stepFunBaseURL = "https://api.stepfun.com/v1/audio/asr/sse";
inline constexpr std::string_view stepFunRealtimeURL = "wss://api.stepfun.com/v1/realtime/asr/stream";
inline constexpr std::string_view stepFunConsole = "https://platform.stepfun.com";

}  // namespace keelbase::addresses
