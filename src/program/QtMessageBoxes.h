// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message boxes of the program, shown as Qt message boxes over a parent
// window.

#include "app/MessageBoxes.h"

class QWidget;

namespace ondrix {

class QtMessageBoxes final : public MessageBoxes {
  public:
    // The boxes are centred over `parent` (which may change, e.g. to the main
    // window once it exists).
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    BoxAnswer ShowBox(std::string_view text, std::string_view title, BoxIcon icon,
                      BoxButtons buttons) override;

  private:
    QWidget* parent_;
};

} // namespace ondrix
