// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's owner-drawn drop-down lists (ports, effect block and type, EQ
// type, controller choices). Rows carry 32-bit item data; a row flagged as not
// the default shows in the changed colours while the list is closed.

#include "controls/PanelArt.h"
#include "controls/logic/ListColours.h"

#include <QComboBox>

#include <functional>

namespace ondrix {

inline constexpr int kComboItemHeight = 8;
inline constexpr int kComboFieldHeight = kComboItemHeight + 6;
inline constexpr int kComboTextLimit = 20;

class MyCombo : public QComboBox {
  public:
    // `geometry` is the closed field's place and the height the list drops
    // down to.
    MyCombo(QWidget* parent, int id, const QRect& geometry, PanelResources& resources);

    int Id() const { return id_; }
    void AddRow(const QString& text, uint32_t itemData);
    uint32_t ItemData(int row) const;
    void SetItemData(int row, uint32_t itemData);
    bool DroppedDown() const { return dropped_; }

    void showPopup() override;
    void hidePopup() override;
    // Called before the list drops down (the port lists fill themselves
    // again from the MIDI system there).
    void SetBeforePopup(std::function<void()> before) { beforePopup_ = std::move(before); }

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    int id_;
    PanelResources& res_;
    bool dropped_ = false;
    std::function<void()> beforePopup_;
};

} // namespace ondrix
