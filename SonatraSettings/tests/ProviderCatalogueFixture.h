#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

namespace sonatrasettings::testing {

// A small catalogue covering every kind of row the provider views draw. The rows that settings
// are written for carry ids of the built-in catalogue, which the settings keep configurations of.
namespace ProviderCatalogueFixture {

keelbase::TranscriptionProviderDescriptor whisperCppModel();      // ggml file with a download URL and a reference page
keelbase::TranscriptionProviderDescriptor mlxModel();           // managed download from a repository, no URL, not runnable here
keelbase::TranscriptionProviderDescriptor managedWhisperModel();  // managed download of the Whisper engine, no URL
keelbase::TranscriptionProviderDescriptor unknownFormatModel();   // a format this build cannot run, with a URL
keelbase::TranscriptionProviderDescriptor systemRecognizer();     // no download source
keelbase::TranscriptionProviderDescriptor apiKeyCloudProvider();  // one API key, batch and realtime routes
keelbase::TranscriptionProviderDescriptor twoFieldCloudProvider();
keelbase::TranscriptionProviderDescriptor threeFieldCloudProvider();

base::URL url(const char* text);

}  // namespace ProviderCatalogueFixture

}  // namespace sonatrasettings::testing
