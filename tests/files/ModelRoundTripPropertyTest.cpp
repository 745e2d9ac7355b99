// SPDX-License-Identifier: GPL-3.0-or-later
// For every tone generator model: random in-range values written through
// value access over every binding row, with the selection state moved at
// random, then exported and merged into a fresh image. SYSEX content and the
// SYX bulk dumps must give back the same image; Edits Only and XF may differ
// only where one of the documented rules below explains the byte. The MIDI
// exports are taken at every part count the model offers: a 32-part file puts
// parts 17-32 on port B, which the merge reads from the tracks' port events.
//
// The seed of a failing round is printed; ONDRIX_PROPERTY_SEED replays one.

#include "app/EditorCore.h"
#include "files/MidiExport.h"
#include "files/MidiMerge.h"
#include "files/SongTestSupport.h"
#include "files/SyxExport.h"
#include "files/SyxImport.h"
#include "model/BindingTable.h"
#include "model/EffectTypes.h"
#include "model/SynthModels.h"
#include "support/ImageDifferences.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ondrix::model_round_trip {
namespace {

constexpr int kRounds = 40;

// Every binding row that stores into the image.
std::vector<ParamBinding> StoredRows() {
    std::vector<ParamBinding> rows;
    for (int r = 0; r < kBindingTableRows; ++r) {
        const ParamBinding b = LookupBinding(r);
        if (b.size == 0 || b.imageOffset == kNoStorage) continue;
        rows.push_back(b);
    }
    return rows;
}

class RandomEditor {
  public:
    RandomEditor(EditorCore& core, uint32_t seed) : core_(core), rng_(seed) {}

    void EditEverything() {
        static const std::vector<ParamBinding> rows = StoredRows();
        for (int pass = 0; pass < 2; ++pass)
            for (const ParamBinding& b : rows) Write(b);
        core_.RefreshParts();
        core_.FindCurrentEffectTypes();
    }

  private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // The selection state the row depends on, chosen at random as the panel
    // could have it.
    void MoveSelection() {
        EditState& s = core_.State();
        s.currentPart = Pick(0, kParts - 1);
        s.effectBlock = Pick(0, kEffectBlocks - 1);
        s.ctrlSource = Pick(0, kCtrlSources - 1);
        s.scaleNote = Pick(0, 11);
        s.eqBand = Pick(0, 4);
        s.adPart = Pick(0, 1);
        s.drumSetup = Pick(0, kDrumSetups - 1);
        s.drumKey = Pick(kFirstDrumKey, kLastDrumKey);
    }

    void Write(const ParamBinding& b) {
        MoveSelection();
        const int part = core_.State().currentPart;
        switch (b.index) {
        case kRowEffectType: {
            // A type of the block's list, with its defaults, as the panel does.
            const int block = core_.State().effectBlock;
            const auto types = EffectBlock(block).types;
            const auto& t = types[static_cast<std::size_t>(Pick(0, int(types.size()) - 1))];
            const int value = t.msb * 256 + t.lsb;
            core_.SetParam(value, b, part);
            core_.LoadTypeDefaults(block, value);
            return;
        }
        case kRowBank:
            core_.SetParam(Pick(0, 1) ? Pick(0, 44) : 256 + Pick(0, 127), b, part);
            return;
        case kRowNoteLimits: {
            const int low = Pick(0, 127);
            core_.SetParam(Pick(low, 127) * 256 + low, b, part);
            return;
        }
        default:
            core_.SetParam(Pick(b.minValue, std::max(b.minValue, b.maxValue)), b, part);
            return;
        }
    }

    EditorCore& core_;
    std::mt19937 rng_;
};

// The whole-setup SYX bytes as one MIDI file of System Exclusive events, so
// that the merge reads them as it reads any song's setup.
std::vector<uint8_t> SyxAsMidiFile(const std::vector<uint8_t>& syx) {
    std::vector<uint8_t> track;
    std::size_t i = 0;
    while (i < syx.size()) {
        std::size_t end = i;
        while (syx[end] != 0xF7) ++end;
        const std::size_t length = end - i; // after F0, including F7
        track.push_back(0x00);
        track.push_back(0xF0);
        std::vector<uint8_t> vlq{static_cast<uint8_t>(length & 0x7F)};
        for (std::size_t n = length >> 7; n != 0; n >>= 7)
            vlq.insert(vlq.begin(), static_cast<uint8_t>(0x80 | (n & 0x7F)));
        track.insert(track.end(), vlq.begin(), vlq.end());
        track.insert(track.end(), syx.begin() + long(i) + 1, syx.begin() + long(end) + 1);
        i = end + 1;
    }
    for (int b : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(static_cast<uint8_t>(b));
    std::vector<uint8_t> file{'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                              0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto n = static_cast<uint32_t>(track.size());
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<uint8_t>(n >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// ---- Why an Edits Only or XF export may differ ------------------------------

// One documented difference: the byte at `offset` of the merged image may
// differ from the edited one when `applies` holds for the edited image.
// What a rule may look at besides the edited image.
struct ExportFacts {
    int parts;   // parts the file carries (16 or 32)
    bool mu80;   // the MU80 family: multi EQ, insertion, attenuator
    bool level1; // XG Level 1: two controller sources, no extended parameters
};

struct DifferenceRule {
    const char* why;
    std::function<bool(const ParamImage& edited, std::size_t offset, const ExportFacts& f)> applies;
};

// Part bytes of the Bend source's controller group (MW's offset + 6).
constexpr std::size_t kBendPitchControl = 29 + 6;
constexpr std::size_t kBendAModDepth = 34 + 6;

int PartOf(std::size_t offset) {
    if (offset < img::kParts || offset >= img::Part(kParts)) return -1;
    return static_cast<int>((offset - img::kParts) / img::kPartSize);
}

int RcvChannel(const ParamImage& image, int p) {
    return image[img::Part(p) + part::kRcvChannel];
}

// Whether another exported part's controllers can reach part p: a controller
// reaches every part receiving its channel, and a part still receives its
// default channel until its own receive-channel change is merged.
// Channels are compared as the file carries them: a 16-part file writes a
// port-B channel (16..31) on its channel of port B, the same status as on
// port A; a 32-part file says the port of each part's track.
bool SharesChannel(const ParamImage& image, int p, int parts) {
    auto onFile = [parts](int channel) {
        if (channel >= 32) return -1;
        return parts == 16 ? channel % 16 : channel;
    };
    const int own = onFile(RcvChannel(image, p));
    const int initial = onFile(RcvChannel(DefaultImage(), p));
    for (int q = 0; q < parts; ++q) {
        if (q == p) continue;
        const int other = onFile(RcvChannel(image, q));
        if (other >= 0 && (other == own || other == initial)) return true;
    }
    return false;
}

const std::vector<DifferenceRule>& EditsOnlyRules() {
    static const std::vector<DifferenceRule> rules{
        {"a part whose receive channel is off (or on port B in a 16-part file) loses its "
         "controller-form edits: the message has no channel to carry it",
         [](const ParamImage& e, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             const int parts = f.parts;
             const int p = PartOf(o);
             return p >= 0 && (RcvChannel(e, p) >= (parts == 16 ? 16 : 32) || p >= parts);
         }},
        {"parts sharing a receive channel all take the controllers sent on it",
         [](const ParamImage& e, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             const int parts = f.parts;
             const int p = PartOf(o);
             return p >= 0 && p < parts && SharesChannel(e, p, parts);
         }},
        {"pitch coarse of key 13 is the first byte of a drum setup, which a drum data "
         "entry never writes",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             for (int s = 0; s < kDrumSetups; ++s)
                 if (o == img::DrumKey(s, kFirstDrumKey)) return true;
             return false;
         }},
        {"EG decay 2 (the last byte of a drum key) is not among the drum rows the export "
         "sends",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             return o >= img::DrumSetup(0) && o < img::DrumSetup(kDrumSetups) &&
                    (o - img::DrumSetup(0)) % img::kDrumKeySize == img::kDrumKeySize - 1;
         }},
        {"the multi EQ and the insertion effect are exported for the MU80 family only",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             return !f.mu80 && ((o >= img::kEq && o < img::kEq + img::kEqSize) ||
                                (o >= img::kInsertion && o < img::kParts));
         }},
        {"the master attenuator is exported for the MU80 family only",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             return !f.mu80 && o == img::kSystem + 5;
         }},
        {"XG Level 1 has no extended effect parameters (11 to 16 of each system effect)",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             auto in = [&](std::size_t first) {
                 return o >= first && o < first + img::kEffectExtSize;
             };
             return f.level1 &&
                    (in(img::kReverbExt) || in(img::kChorusExt) || in(img::kVariationExt));
         }},
        {"a part's voice (bank MSB and LSB, program, part mode) travels as bank select and "
         "program change, which the merge reads through the voice lists: only a voice the "
         "lists hold comes back as it was",
         [](const ParamImage&, std::size_t o, const ExportFacts&) {
             const int p = PartOf(o);
             if (p < 0) return false;
             const std::size_t k = o - img::Part(p);
             return k == part::kBankMsb || k == part::kBankLsb || k == part::kProgram ||
                    k == part::kPartMode;
         }},
        {"XG Level 1 exports leave out what its two sources do not have: the LFO AMod "
         "depth of Bend, the groups of CAT, PAT, AC1 and AC2, the scale tuning, the "
         "receive switches and the pitch EG",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             const int p = PartOf(o);
             if (!f.level1 || p < 0) return false;
             const std::size_t k = o - img::Part(p);
             return k == kBendAModDepth || k >= img::kPartRun2;
         }},
        {"a Pitch Control of Bend below 64 (a negative bend range) travels as a bend range "
         "of 0: the RPN has no negative form",
         [](const ParamImage& e, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             const int p = PartOf(o);
             return p >= 0 && o == img::Part(p) + kBendPitchControl && e[o] < 64;
         }},
        {"A/D parts are carried only by a file with an A/D track",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             return o >= img::kAdParts && o < img::kDrumSetups;
         }},
        {"drum keys are exported only for the setup a drum part plays, compared with the "
         "defaults of its kit, which the merge loads when the part's voice is set",
         [](const ParamImage&, std::size_t o, [[maybe_unused]] const ExportFacts& f) {
             return o >= img::kDrumSetups && o < img::DrumSetup(kDrumSetups);
         }},
    };
    return rules;
}

// A MIDI export's case: the model and the part count of the file.
struct ExportCase {
    SynthModelInfo model;
    int parts;
};

template <typename Param> class RoundTrip : public ::testing::TestWithParam<Param> {
  protected:
    static SynthModelInfo ModelOf(const SynthModelInfo& m) { return m; }
    static SynthModelInfo ModelOf(const ExportCase& c) { return c.model; }
    static int PartsOf(const SynthModelInfo&) { return 16; }
    static int PartsOf(const ExportCase& c) { return c.parts; }
    SynthModelInfo Model() const { return ModelOf(this->GetParam()); }
    int Parts() const { return PartsOf(this->GetParam()); }

    static uint32_t FirstSeed() {
        if (const char* s = std::getenv("ONDRIX_PROPERTY_SEED")) return uint32_t(std::stoul(s));
        return 20261221u;
    }
    static int Rounds() { return std::getenv("ONDRIX_PROPERTY_SEED") ? 1 : kRounds; }

    // Each round: a randomly edited core for the model, handed to `check`.
    template <typename Check> void ForEachRound(Check check) {
        const SynthModelInfo m = Model();
        for (int round = 0; round < Rounds(); ++round) {
            const uint32_t seed = std::getenv("ONDRIX_PROPERTY_SEED")
                                      ? FirstSeed()
                                      : FirstSeed() + uint32_t(round) * 7919u + uint32_t(m.radioId);
            EditorCore edited(m.family, m.model);
            RandomEditor(edited, seed).EditEverything();
            SCOPED_TRACE("model " + std::string(m.configValue) + ", " + std::to_string(Parts()) +
                         " parts, seed " + std::to_string(seed) +
                         " (ONDRIX_PROPERTY_SEED replays it)");
            check(edited);
            if (::testing::Test::HasFailure()) return;
        }
    }

    ParamImage Merged(std::span<const uint8_t> file) const {
        const SynthModelInfo m = Model();
        EditorCore fresh(m.family, m.model);
        test::MidiFileState target;
        const MergeResult r = MergeMidiFile(fresh, target.Files(), file, "ROUND.MID");
        EXPECT_TRUE(r.read);
        EXPECT_TRUE(target.fileErrors.messages.empty());
        return fresh.WorkImage();
    }

    ExportFacts Facts() const {
        const SynthModelInfo m = Model();
        return {Parts(), m.multiEq, m.levelOneParams};
    }

    std::vector<uint8_t> Exported(EditorCore& core, int content) const {
        test::MidiFileState source;
        source.settings.content = content;
        source.settings.parts = Parts() == 32 ? 1 : 0;
        MemoryOutput out;
        EXPECT_TRUE(ExportMidiFile(core, source.Files(), out));
        return out.Bytes();
    }
};

// The SYX files, for every model.
class ModelRoundTrip : public RoundTrip<SynthModelInfo> {};
// The MIDI exports, for every model and part count.
class ExportRoundTrip : public RoundTrip<ExportCase> {};

// The bytes a SYSEX export carries exactly: everything but the sound card and
// mixer bytes, which no bulk dump of the setup holds.
std::vector<std::size_t> OutsideSoundCard(const std::vector<std::size_t>& diffs) {
    std::vector<std::size_t> out;
    for (std::size_t o : diffs)
        if (o < img::kSoundCard || o >= img::kUnsent + 1) out.push_back(o);
    return out;
}

TEST_P(ExportRoundTrip, SysexContentGivesBackTheImage) {
    ForEachRound([&](EditorCore& edited) {
        const auto file = Exported(edited, CONTENT_SYSEX);
        const ParamImage merged = Merged(file);
        EXPECT_EQ(OutsideSoundCard(test::ImageDifferences(merged, edited.WorkImage())),
                  std::vector<std::size_t>{});
    });
}

TEST_P(ModelRoundTrip, SyxBulkDumpsGiveBackTheImage) {
    ForEachRound([&](EditorCore& edited) {
        const std::vector<uint8_t> syx = BuildSyxFile(edited, EXPORT_SETUP);
        const ParamImage merged = Merged(SyxAsMidiFile(syx));
        EXPECT_EQ(OutsideSoundCard(test::ImageDifferences(merged, edited.WorkImage())),
                  std::vector<std::size_t>{});
    });
}

// The SYX import, with its strict checks (checksums, exact lengths), takes
// every dump of the export and rebuilds the same image.
TEST_P(ModelRoundTrip, SyxImportGivesBackTheImage) {
    ForEachRound([&](EditorCore& edited) {
        const std::vector<uint8_t> syx = BuildSyxFile(edited, EXPORT_SETUP);
        EditorCore fresh(GetParam().family, GetParam().model);
        const SyxImportResult r = ImportSyxBytes(fresh, syx);
        EXPECT_TRUE(r.taken);
        EXPECT_EQ(r.counts.Applied(), 394);
        EXPECT_EQ(r.counts.Failed(), 0);
        EXPECT_EQ(OutsideSoundCard(test::ImageDifferences(fresh.WorkImage(), edited.WorkImage())),
                  std::vector<std::size_t>{});
    });
}

void ExpectOnlyRuledDifferences(const ParamImage& edited, const ParamImage& merged,
                                const ExportFacts& facts) {
    for (std::size_t o : OutsideSoundCard(test::ImageDifferences(merged, edited))) {
        bool explained = false;
        for (const DifferenceRule& rule : EditsOnlyRules())
            if (rule.applies(edited, o, facts)) explained = true;
        EXPECT_TRUE(explained) << "offset " << o << ": edited " << int(edited[o]) << ", merged "
                               << int(merged[o]) << " and no rule explains it";
    }
}

TEST_P(ExportRoundTrip, EditsOnlyDiffersOnlyByTheRules) {
    ForEachRound([&](EditorCore& edited) {
        const auto file = Exported(edited, CONTENT_EDITS_ONLY);
        ExpectOnlyRuledDifferences(edited.WorkImage(), Merged(file), Facts());
    });
}

TEST_P(ExportRoundTrip, XfDiffersOnlyByTheRules) {
    ForEachRound([&](EditorCore& edited) {
        const auto file = Exported(edited, CONTENT_XF);
        ExpectOnlyRuledDifferences(edited.WorkImage(), Merged(file), Facts());
    });
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ModelRoundTrip, ::testing::ValuesIn([] {
                             const auto models = SynthModels();
                             return std::vector<SynthModelInfo>(models.begin(), models.end());
                         }()),
                         [](const auto& test) { return std::string(test.param.configValue); });

INSTANTIATE_TEST_SUITE_P(EveryModelAndPartCount, ExportRoundTrip, ::testing::ValuesIn([] {
                             std::vector<ExportCase> cases;
                             for (const SynthModelInfo& m : SynthModels())
                                 for (int parts : {16, 32})
                                     if (parts <= m.midiFileParts) cases.push_back({m, parts});
                             return cases;
                         }()),
                         [](const auto& test) {
                             return std::string(test.param.model.configValue) + "_" +
                                    std::to_string(test.param.parts) + "Parts";
                         });

} // namespace
} // namespace ondrix::model_round_trip
