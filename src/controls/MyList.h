// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's owner-drawn list: the 32 parts (list mode 0) or the voices of a
// bank (list mode 1). Rows carry 32-bit item data whose flags choose their
// colours; the panel fills the list and reacts to its selection signals.

#include "controls/PanelArt.h"
#include "controls/logic/ControlHost.h"
#include "controls/logic/ListColours.h"

#include <QListWidget>

namespace ondrix {

inline constexpr int kListRowHeight = 12;
inline constexpr int kListScrollBarWidth = 6; // voice lists only
inline constexpr Rgb kListScrollTrack{0, 128, 128};

class MyList : public QListWidget {
  public:
    MyList(QWidget* parent, int id, const QRect& geometry, PanelResources& resources,
           const ControlHost& host);

    int Id() const { return id_; }
    ondrix::ListMode Mode() const { return mode_; }
    // Called by the panel when it refills the list.
    void SetListMode(ondrix::ListMode mode);

    void AddRow(const QString& text, uint32_t itemData);
    uint32_t ItemData(int row) const;
    void SetItemData(int row, uint32_t itemData);

    // The colours row `row` is drawn with in the given state.
    ListRowColours RowColours(int row, bool focused, bool selected) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int id_;
    PanelResources& res_;
    const ControlHost& host_;
    ondrix::ListMode mode_ = ondrix::ListMode::Parts;
};

} // namespace ondrix
