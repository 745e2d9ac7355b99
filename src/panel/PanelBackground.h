// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures the panel paints itself: the front panel (picture 1701) with
// its frames and legends, the logo of each synth (510, 511, 530, 531, 600) and
// the A/D page (516). All are drawn in code and kept once drawn for the
// device pixel ratio they are shown at.

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <map>
#include <utility>

class QPainter;

namespace ondrix {

inline constexpr int kFrontPanelImage = 1701;
inline constexpr int kAdPageImage = 516;
inline constexpr int kLogoWidth = 149;
inline constexpr int kLogoHeight = 33;
inline constexpr int kAdPageWidth = 330;
inline constexpr int kAdPageHeight = 91;

// The face of the panel's legends, printed labels and the labels that follow
// the state alike.
QFont LegendFont(int pixels = 7);

// The logo picture of a synth: MU80 510, MU50 530, SW60XG 531, DB50XG 511,
// XG Level 1 600.
int LogoImage(int synthFamily, int synthModel);

class PanelPictures {
  public:
    // Picture `id` (1701, 516 or a logo) drawn with its top-left corner at
    // `at`; an unknown id draws nothing.
    void Draw(QPainter& p, int id, QPoint at);

  private:
    const QPixmap& Picture(int id, qreal dpr);
    std::map<std::pair<int, int>, QPixmap> cache_; // (id, ratio in hundredths)
};

} // namespace ondrix
