// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParamNames.h"

#include "model/BindingTable.h"
#include "model/ValueAccess.h"

#include <gtest/gtest.h>
#include <set>

namespace ondrix {
namespace {

// Checks how offsets in the parameter image become fields, names, value texts and lists of
// differences, and that the editor's rows lead to the same offsets as its writes. Names and texts
// can depend on other bytes of the image, such as a stored effect type or the kit of the part
// playing a drum setup, so several tests edit a copy of DefaultImage before asking. The row tests
// add an EditState, whose selected note, band, source or drum key decides which byte a row stands
// for.
constexpr int kFamilyMu80 = 0;
// The model is needed where value texts are made; ParamName takes the family alone.
constexpr int kModelMu = 1;

TEST(ParamNames, EveryByteBelongsToExactlyOneField) {
    std::size_t o = 0;
    std::set<std::string> names;
    const ParamImage& image = DefaultImage();
    while (o < kImageSize) {
        const auto f = FieldAt(o);
        // Without a field there is no size to step by, so the walk has to stop here.
        ASSERT_TRUE(f) << o;
        ASSERT_EQ(f->offset, o) << "field starts before the end of the previous one";
        for (std::size_t k = 0; k < f->size; ++k) {
            // Each byte of a field must lead back to its start: Master Tune fills bytes 0 to 3, so
            // FieldAt(2) reports offset 0.
            const auto inner = FieldAt(o + k);
            ASSERT_TRUE(inner);
            EXPECT_EQ(inner->offset, o) << o + k;
        }
        // Names are unique: a difference always says which parameter it is.
        EXPECT_TRUE(names.insert(ParamName(o, image, kFamilyMu80)).second)
            << ParamName(o, image, 0);
        o += f->size;
    }
    EXPECT_EQ(o, kImageSize);
    // One past the last byte is no field, and its name is empty text.
    EXPECT_FALSE(FieldAt(kImageSize));
    EXPECT_EQ(ParamName(kImageSize, image, 0), "");
}

TEST(ParamNames, NamesAndTextsAsThePanelShowsThem) {
    ParamImage im = DefaultImage();
    // Part numbers count from 0 in the code and from 1 in the names, so Part(2) is shown as Part
    // 3.
    im[img::Part(2) + part::kVolume] = 77;
    // Pan is shown as the distance from the centre, 64: 54 is 10 to the left, "10L".
    im[img::Part(0) + part::kPan] = 54;
    im[img::kReverb] = 0x02; // ROOM 2
    im[img::kReverb + 1] = 0x01;
    im[img::DrumKey(0, 36) + 2] = 110;
    // Channels from 16 up are shown with a plus sign and counted from 1 again, so 17 becomes "+
    // 2".
    im[img::Part(4) + part::kRcvChannel] = 17;
    constexpr std::size_t kNoteLimitLow = 15;
    // 60 is C3 in this numbering, so 61 reads C#3 and the factory upper limit of 127 reads G8.
    im[img::Part(3) + kNoteLimitLow] = 61;
    struct Case {
        std::size_t offset;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {img::Part(2) + part::kVolume, "Part 3 Volume", "77"},
        {img::Part(0) + part::kPan, "Part 1 Pan", "10L"},
        {img::kReverb + 1, "Reverb Type", "ROOM 2"},
        {4, "Master Volume", "127"},
        {1, "Master Tune", "0.0"},
        {img::DrumKey(0, 36) + 2, "Drum Setup 1 Key 36 (BASS DRUM H) Level", "110"},
        {img::Part(4) + part::kRcvChannel, "Part 5 Rcv Channel", "+ 2"},
        {img::Part(9) + part::kPartMode, "Part 10 Part Mode", "DRUM S1"},
        {img::Part(0) + part::kProgram, "Part 1 Program Number", "1 Grand Piano"},
        {img::Part(1) + 70, "Part 2 Channel Aftertouch Pitch Control", "0"},
        {img::Part(1) + 58 + 1, "Part 2 Scale Tuning C#", "0"},
        {img::Part(3) + kNoteLimitLow, "Part 4 Note Limit Low", "C#3"},
        {img::Part(3) + kNoteLimitLow + 1, "Part 4 Note Limit High", "G8"},
        {img::Part(1) + 41 + 16, "Part 2 Rcv Bank Select", "ON"},
        {img::kEq + 2, "EQ Band 1 Frequency", ""},
        {img::kVariation + 2, "Variation Parameter 1", ""},
        {img::AdPart(1) + 11, "A/D Part 2 Volume", ""},
        {img::kSoundCard, "Card Mode", "0"},
        {img::kAdSystem, "A/D Setting", "0"},
        {img::kMixer, "Mixer 00 Left", "64"},
        {img::kMixer + 6, "Mixer 06 On/Off", "0"},
        {img::kMixer + 11, "Mixer 0B Mono", "64"},
        {img::kUnsent, "Mixer Links", "15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParamName(c.offset, im, kFamilyMu80), c.name) << c.offset;
        // An empty text in the table means that only the name is checked for that offset.
        if (*c.text) {
            EXPECT_EQ(ParamValueText(c.offset, im, kFamilyMu80, kModelMu), c.text) << c.name;
        }
    }
}

TEST(ParamNames, EffectParametersReadByTheStoredType) {
    ParamImage im = DefaultImage();
    // Reverb HALL 1, parameter 1 is the reverb time: 0x12 reads as a time, not a number.
    const std::size_t p1 = img::kReverb + 2;
    im[p1] = 18;
    const std::string asTime = ParamValueText(p1, im, kFamilyMu80, kModelMu);
    // The exact text is left open: it must have a decimal point and must not be the bare number.
    EXPECT_NE(asTime, "18");
    EXPECT_NE(asTime.find('.'), std::string::npos) << asTime;
}

TEST(ParamNames, DrumKeyNamesFollowTheKitOfThePartPlayingTheSetup) {
    ParamImage im = DefaultImage();
    const std::size_t level = img::DrumKey(1, 36) + 2;
    // In the default image no part has mode 3, which plays setup 2, and the key is then named as
    // in the standard kit.
    EXPECT_EQ(ParamName(level, im, 0), "Drum Setup 2 Key 36 (BASS DRUM H) Level");
    // Part 11 plays drum setup 2 with the SFX 1 kit (MSB 126, program 0).
    const std::size_t p = img::Part(10);
    im[p + part::kPartMode] = 3;
    im[p + part::kBankMsb] = 126;
    im[p + part::kProgram] = 0;
    EXPECT_NE(ParamName(level, im, 0), "Drum Setup 2 Key 36 (BASS DRUM H) Level");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // SFX sound name open.
    EXPECT_EQ(ParamName(level, im, 0).rfind("Drum Setup 2 Key 36 (", 0), 0u);
}

TEST(ParamNames, DiffListsEachChangedParameterOnce) {
    const ParamImage& a = DefaultImage();
    ParamImage b = a;
    EXPECT_TRUE(DiffImages(a, b, 0, 1).empty());
    b[img::Part(2) + part::kVolume] = 77;
    b[1] = 0x04; // Master Tune: one field of four bytes, two of them changed
    b[3] = 0x01;
    b[img::kReverb] = 0x02;
    b[img::kReverb + 1] = 0x01;
    const auto d = DiffImages(a, b, kFamilyMu80, kModelMu);
    // The entries are indexed below, so a wrong count must end the test. They come in image order,
    // and the two bytes of Reverb Type give one entry.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].name, "Master Tune");
    EXPECT_EQ(d[0].area, "System");
    EXPECT_EQ(DifferenceLine(d[1]), "Reverb Type: HALL 1 \u2192 ROOM 2");
    EXPECT_EQ(d[1].area, "Reverb");
    EXPECT_EQ(DifferenceLine(d[2]), "Part 3 Volume: 100 \u2192 77");
    EXPECT_EQ(d[2].area, "Part 3");
}

// A row's offset is where the value access writes it, for every kind of selection.
TEST(ParamNames, RowOffsetsAreWhereWritesGo) {
    struct Case {
        int row;
        int part;
        EditState state;
        int value;
        const char* name;
    };
    // Starts from a default EditState and sets only the selections a case depends on.
    auto with = [](auto change) {
        EditState e{};
        change(e);
        return e;
    };
    // Some rows carry their own part: kRowRcvChannel + 4 names Part 5 although the part argument
    // is 0. Others take it from the argument or, like the EQ band, from the state, where eqBand 2
    // is Band 3.
    const Case cases[] = {
        {kRowVolume, 2, {}, 77, "Part 3 Volume"},
        {kRowPan, 0, {}, 20, "Part 1 Pan"},
        {kRowMasterVolume, 0, {}, 90, "Master Volume"},
        {kRowRcvChannel + 4, 0, {}, 3, "Part 5 Rcv Channel"},
        {kRowPitchControl, 1, with([](EditState& e) { e.ctrlSource = SRC_AC2; }), 70,
         "Part 2 AC2 Pitch Control"},
        {kRowScaleTuning, 3, with([](EditState& e) { e.scaleNote = 4; }), 70,
         "Part 4 Scale Tuning E"},
        {kRowFirstDrumKeyParam, 9, with([](EditState& e) {
             e.drumKey = 36;
             e.drumSetup = 0;
         }),
         100, "Drum Setup 1 Key 36 (BASS DRUM H) Level"},
        {kRowEqBand + 1, 0, with([](EditState& e) { e.eqBand = 2; }), 70, "EQ Band 3 Gain"},
        {kRowVariationDepth, 0, with([](EditState& e) {
             e.effectBlock = FX_VARIATION;
             e.ctrlSource = SRC_AC1;
         }),
         70, "Variation AC1 Control Depth"},
        {kRowChorusFirst, 0, with([](EditState& e) { e.effectBlock = FX_CHORUS; }), 70,
         "Chorus Return"},
    };
    const ParamImage& work = DefaultImage();
    for (const auto& c : cases) {
        const auto offset = RowOffset(c.row, c.part, c.state);
        ASSERT_TRUE(offset) << c.name;
        // The write is only planned and the image stays unchanged, so the cases do not affect each
        // other.
        const ParamWrite w = PlanParamWrite(work, c.state, LookupBinding(c.row), c.value, c.part);
        ASSERT_TRUE(w.StoresBytes()) << c.name;
        EXPECT_EQ(*offset, w.offset) << c.name;
        EXPECT_EQ(RowParamName(c.row, c.part, c.state, work), c.name);
    }
    // These rows hold an editor setting and a selector, not a parameter byte, so they have no
    // offset.
    EXPECT_FALSE(RowOffset(kRowDeviceNumber, 0, {}));
    EXPECT_FALSE(RowOffset(kRowCtrlSource, 0, {}));
}

// A control's name: its parameter's where it edits one, else (an editor
// setting, a selector) its row's own; a row that edits no byte now (a drum
// row with no key picked) and an empty slot name nothing.
TEST(ParamNames, ControlNamesComeFromTheParameterOrTheRow) {
    struct Case {
        int row;
        int part;
        const char* name;
    };
    const Case cases[] = {
        {kRowVolume, 2, "Part 3 Volume"},
        {kRowDeviceNumber, 0, "Device Number"},
        {kRowDeviceNumberWide, 0, "Device Number"},
        {kRowScaleNote, 0, "Scale Tuning Note"},
        {kRowEqBand, 0, "EQ Band"},
        {kRowCtrlSource, 0, "Controller Source"},
        {kRowEffectBlock, 0, "Effect Block"},
        {kRowAc1Number, 4, "Part 5 AC1 Controller Number"},
        {kRowMidiThru, 0, "MIDI Thru"},
        {kRowCtrlMessages, 0, "Controller Messages"},
        {kRowDrumKeyMode, 0, "Drum Key Edit"},
        {kRowReverbEmptyFirst, 0, ""},
        {kRowFirstDrumKeyParam, 9, ""},
    };
    // With no key picked, the row kRowFirstDrumKeyParam has no name, though with key 36 the test
    // above names it Level.
    EditState noKey{};
    noKey.drumKey = kNoDrumKey;
    noKey.drumSetup = -1;
    for (const Case& c : cases)
        EXPECT_EQ(RowControlName(c.row, c.part, noKey, DefaultImage()), c.name) << c.row;
}

TEST(ParamNames, InfoListsEveryField) {
    const auto all = NamedParams(DefaultImage(), kFamilyMu80, kModelMu);
    std::size_t bytes = 0;
    for (const auto& p : all) bytes += p.field.size;
    // The sizes add up to the whole image, so a field left out or listed twice would change the
    // sum.
    EXPECT_EQ(bytes, kImageSize);
    EXPECT_EQ(all.front().name, "Master Tune");
    EXPECT_EQ(all.back().area, "SW Mixer");
}

} // namespace
} // namespace ondrix
