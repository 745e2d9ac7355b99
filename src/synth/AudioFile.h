// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rendered audio into a file through libsndfile: WAV, FLAC or Ogg Vorbis by
// the name's extension (anything else is WAV), 16-bit where the format has
// a sample width.

#include <cstddef>
#include <memory>
#include <string>

namespace ondrix::synth {

class AudioFileWriter {
  public:
    // Opens `path` for stereo at `rate`; null, with `error` saying why, when
    // it cannot.
    static std::unique_ptr<AudioFileWriter> Open(const std::string& path, int rate,
                                                 std::string& error);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Interleaves and writes `frames` frames; false when the write failed.
    bool Write(const float* left, const float* right, std::size_t frames);
    // Finishes the file; false (and `error`) when that failed.
    bool Close(std::string& error);

  private:
    struct File;
    explicit AudioFileWriter(std::unique_ptr<File> file);
    std::unique_ptr<File> file_;
};

// The libsndfile format of a file name: WAV, FLAC or OGG by its extension.
int AudioFormatFor(const std::string& path);

} // namespace ondrix::synth
