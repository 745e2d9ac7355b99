// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the setup file reader and the configuration text, each
// followed by the MIDI file export the program would write after it.
//
// The first byte chooses what the rest is: a whole setup, a part or a drum
// part file (read as Load Editor File reads it), or the text of a
// configuration file (read as at start-up, its MIDI file settings taken
// over). Beyond the sanitizers' checks: a refused file leaves the image
// untouched, the export of whatever was read must be written without an
// error and read back whole, and the settings written back into a
// configuration must read again as the same settings.

#include "app/ConfigFile.h"
#include "app/EditorCore.h"
#include "app/PrivateProfile.h"
#include "files/EditorFiles.h"
#include "files/FileMessages.h"
#include "files/KeptSongHeaders.h"
#include "files/MidiExport.h"
#include "files/MidiFileReader.h"
#include "files/SmfOutput.h"
#include "files/SongList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace ondrix;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Broken(what);
}

class QuietMessages final : public FileMessages {
  public:
    void ShowFileMessage(std::string_view, std::string_view, MessageIcon) override { ++count; }
    int count = 0;
};

class QuietSink final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view) override { ++count; }
    int count = 0;
};

// The export with these settings must be written and read back whole.
void CheckExport(EditorCore& core, const MidiFileSettings& settings) {
    QuietSink sink;
    SongList list(sink);
    MidiFileSettings s = settings;
    KeptSongHeaders kept;
    MemoryOutput out;
    Check(ExportMidiFile(core, {list, s, kept}, out), "export written");
    Check(sink.count == 0, "export without messages");
    SongList back(sink);
    back.StartList(MergePoolLimits(out.Bytes().size()));
    double tempo = 0;
    Check(ReadMidiFile(back, out.Bytes(), tempo), "export reads back");
}

// The bytes as a file without touching the disk: a memory file named
// through /proc, which the reader opens as any regular file.
void CheckSetupFile(const uint8_t* data, std::size_t size, EditorFileKind kind) {
    const int fd = ::memfd_create("ondrix-fuzz", MFD_CLOEXEC);
    if (fd < 0) return;
    const bool written = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
    if (written) {
        EditorCore core;
        const ParamImage before = core.WorkImage();
        QuietMessages messages;
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const bool read = ReadEditorFile(core, path, kind, messages);
        Check(read == (messages.count == 0), "result and messages agree");
        if (!read) Check(core.WorkImage() == before, "a refused file changes nothing");
        CheckExport(core, MidiFileSettings{});
    }
    ::close(fd);
}

void CheckConfigText(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ProfileDocument doc(text);
    const DeviceLists devices;
    const ConfigValues values = ReadConfig(doc, devices);
    const MidiFileSettings settings = MidiSettingsFromConfig(values);
    // Written back and read again, the settings are the same.
    ProfileDocument again;
    WriteConfig(again, values, devices);
    const MidiFileSettings reread = MidiSettingsFromConfig(ReadConfig(again, devices));
    Check(reread.format == settings.format && reread.content == settings.content &&
              reread.parts == settings.parts && reread.division == settings.division,
          "settings survive the configuration file");
    Check(std::abs(reread.tempo - settings.tempo) < 1e-5, "tempo survives the configuration file");
    EditorCore core;
    CheckExport(core, settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0] % 4;
    ++data;
    --size;
    switch (choice) {
    case 0:
        CheckSetupFile(data, size, EditorFileKind::Setup);
        break;
    case 1:
        CheckSetupFile(data, size, EditorFileKind::Part);
        break;
    case 2:
        CheckSetupFile(data, size, EditorFileKind::DrumPart);
        break;
    default:
        CheckConfigText(data, size);
        break;
    }
    return 0;
}
