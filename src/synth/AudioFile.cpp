// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/AudioFile.h"

#include <algorithm>
#include <cctype>
#include <sndfile.h>
#include <vector>

namespace ondrix::synth {

namespace {
// Writes rendered stereo audio to disk through libsndfile, which takes its container and encoding
// from the path's extension. Open sets up the encoder and hands out a writer, each Write turns two
// separate channel buffers into one interleaved block, and Close ends the file and reports the
// result. The libsndfile handle lives in the private File struct, whose destructor closes it if
// Close was not called.
std::string LowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: "a.b/take" has no extension, while
    // "b/Take.FLAC" gives "flac".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}
} // namespace

int AudioFormatFor(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (ext == "ogg" || ext == "oga") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

struct AudioFileWriter::File {
    SNDFILE* handle = nullptr;
    std::vector<float> interleaved;
    ~File() {
        if (handle) sf_close(handle);
    }
};

AudioFileWriter::AudioFileWriter(std::unique_ptr<File> file) : file_(std::move(file)) {}
AudioFileWriter::~AudioFileWriter() = default;

std::unique_ptr<AudioFileWriter> AudioFileWriter::Open(const std::string& path, int rate,
                                                       std::string& error) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = AudioFormatFor(path);
    auto file = std::make_unique<File>();
    file->handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file->handle) {
        error = "Cannot write " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    // Float samples beyond full scale are clipped rather than wrapped.
    sf_command(file->handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::unique_ptr<AudioFileWriter>(new AudioFileWriter(std::move(file)));
}

bool AudioFileWriter::Write(const float* left, const float* right, std::size_t frames) {
    auto& buf = file_->interleaved;
    // The buffer is kept between calls, so blocks of equal size allocate once.
    buf.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        buf[2 * i] = left[i];
        buf[2 * i + 1] = right[i];
    }
    const auto n = static_cast<sf_count_t>(frames);
    // A short count, as on a full disk, is a failure too.
    return sf_writef_float(file_->handle, buf.data(), n) == n;
}

bool AudioFileWriter::Close(std::string& error) {
    // A second Close does nothing and succeeds.
    if (!file_->handle) return true;
    const int rc = sf_close(file_->handle);
    // Cleared even on failure, or the destructor would close the handle twice.
    file_->handle = nullptr;
    if (rc != 0) {
        error = sf_error_number(rc);
        return false;
    }
    return true;
}

} // namespace ondrix::synth
