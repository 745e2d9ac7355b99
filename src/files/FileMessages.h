// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the file operations tell the user about a problem: the program shows a
// message box with the caption and icon, the command line prints the text to
// stderr. The texts and captions are the program's own.

#include <iosfwd>
#include <string_view>

namespace ondrix {

enum class MessageIcon { Error, Warning };

class FileMessages {
  public:
    virtual ~FileMessages() = default;
    virtual void ShowFileMessage(std::string_view text, std::string_view caption,
                                 MessageIcon icon) = 0;
};

// Writes the text and a newline to a stream (the CLI passes stderr).
class StreamFileMessages final : public FileMessages {
  public:
    explicit StreamFileMessages(std::ostream& out) : out_(out) {}
    void ShowFileMessage(std::string_view text, std::string_view caption,
                         MessageIcon icon) override;

  private:
    std::ostream& out_;
};

inline constexpr std::string_view kFileErrorCaption = "File Error";
inline constexpr std::string_view kSaveAbortedCaption = "Save Aborted";

inline constexpr std::string_view kNonEditableDrum = "Non editable drum....Please save as .XGP";
inline constexpr std::string_view kUnableToOpenForSaving = "Unable to open file for saving";
inline constexpr std::string_view kUnableToOpen = "Unable to open file";
// A MIDI file above kLargestInputFile bytes.
inline constexpr std::string_view kFileTooLarge = "File too large";
// A merged file whose division is SMPTE time or 0.
inline constexpr std::string_view kUnusableDivision =
    "Division in SMPTE time or 0: the export counts 480 ticks per quarter note; choose its Timebase";
inline constexpr std::string_view kNotAnOndrixFile =
    "Not an Ondrix File or incorrect file extension";
inline constexpr std::string_view kUnableToOpenSyx = "Unable to open SYX file for saving";

} // namespace ondrix
