// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VoiceList.h"

#include "model/DrumKits.h"
#include "model/VoiceTables.h"

#include <cctype>
#include <string>

namespace ondrix {
namespace {

// The list is built in three passes whose order matters: fallback names for all 128 programs, then
// the bank's own voices over them, then the group marks.
std::vector<VoiceListRow> NormalRows(int bank, int synthFamily) {
    std::vector<VoiceListRow> rows(kVoiceRows);
    for (int n = 0; n < kVoiceRows; ++n) {
        const auto voice = FindVoice(0, n);
        const std::string_view name = voice ? voice->name : std::string_view{};
        // Rows of other banks start out marked as borrowed, with the program number as their data.
        // Bank 0 rows carry no mark, since the names are its own.
        rows[static_cast<std::size_t>(n)] = {
            bank == kSfxBank ? kSilenceName : name,
            ItemData(bank == 0 ? 0u : ITEM_DEFAULT_NAME, static_cast<uint32_t>(n))};
    }
    const auto voices = Bank(bank).voices;
    for (std::size_t j = 0; j < voices.size(); ++j) {
        // A voice that is not offered leaves the fallback row in place. In bank 101, program 119
        // (\"*Rev Tom2\") then shows bank 0's "Reverse Cymbl", marked as borrowed.
        if (!VoiceOffered(voices[j].name, synthFamily)) continue;
        // The row is the program, but the data is the position in the bank's list. "VibesK" in KSP
        // sits in row 11 with data 8; VoiceRowProgram turns 8 back into 11.
        rows[voices[j].program] = {voices[j].name, ItemData(0, static_cast<uint32_t>(j))};
    }
    // The marks are added last and with OR, because the pass above replaces whole rows and would
    // wipe them out.
    for (int n = 0; n < kVoiceRows; n += kRowsPerGroup)
        rows[static_cast<std::size_t>(n)].itemData |= ItemData(ITEM_GROUP_START, 0);
    return rows;
}

// The kit table must not exceed the 32 rows. Blank rows carry data 0 just as the first kit does,
// so only the row number tells them apart; IsKitRow tests that.
std::vector<VoiceListRow> DrumRows() {
    std::vector<VoiceListRow> rows(kDrumListRows, VoiceListRow{kBlankKitRow, 0});
    const auto kits = KitTable();
    for (std::size_t k = 0; k < kits.size(); ++k)
        rows[k] = {kits[k].name, static_cast<uint32_t>(k)};
    return rows;
}

// Upper case without spaces: "grand p" finds "GrandPno".
std::string SearchForm(std::string_view s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    std::string out;
    for (char c : s)
        if (c != ' ') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

} // namespace

std::vector<VoiceMatch> FindVoices(std::string_view query, int synthFamily) {
    std::vector<VoiceMatch> out;
    const std::string wanted = SearchForm(query);
    // Searching for an empty string succeeds in any text, so without this test a query of nothing
    // or only spaces would return every voice.
    if (wanted.empty()) return out;
    for (int bank = 0; bank < kBanks; ++bank) {
        // Using the displayed rows applies the same model filter as the list, and makes the row
        // number the program.
        const std::vector<VoiceListRow> rows = NormalRows(bank, synthFamily);
        for (int row = 0; row < kVoiceRows; ++row) {
            const VoiceListRow& r = rows[static_cast<std::size_t>(row)];
            if ((ItemMarks(r.itemData) & ITEM_DEFAULT_NAME) != 0) continue;
            if (SearchForm(r.text).find(wanted) != std::string::npos)
                out.push_back({bank, row, r.text});
        }
    }
    return out;
}

// For a drum part sel.bank is a part mode, so it is not looked at here. For a normal part a bank
// outside the table shows bank 0's voices, although VoiceListCaption returns an empty caption for
// it.
std::vector<VoiceListRow> BuildVoiceRows(const PartVoiceSel& sel, int synthFamily) {
    if (sel.kind == VOICE_DRUM) return DrumRows();
    const int bank = sel.bank >= 0 && sel.bank < kBanks ? sel.bank : 0;
    return NormalRows(bank, synthFamily);
}

std::string_view VoiceListCaption(const PartVoiceSel& sel) {
    if (sel.kind == VOICE_DRUM) return DrumPartModeName(sel.bank);
    return sel.bank >= 0 && sel.bank < kBanks ? Bank(sel.bank).name : std::string_view{};
}

// The low byte is a position in a voice list, and the mark tells which list. With bank 1, unmarked
// 8 gives program 11, while marked 20 is looked up in bank 0 and gives 20. A position beyond the
// list is returned unchanged as the program.
int VoiceRowProgram(int bank, uint32_t itemData) {
    const auto t = static_cast<std::size_t>(itemData & 0xFFu);
    const bool substitute = (ItemMarks(itemData) & ITEM_DEFAULT_NAME) != 0;
    const int source = substitute || bank < 0 || bank >= kBanks ? 0 : bank;
    const auto voices = Bank(source).voices;
    return t < voices.size() ? voices[t].program : static_cast<int>(t);
}

} // namespace ondrix
