#pragma once

class QPainter;

namespace orv {

// The carousels' row of position dots, centred on `centreX` with their bottom at `bottom`:
// the shown one a white bar 18 wide, the others translucent dots 8 wide, 6 apart. The
// painter's pen should be empty.
void paintCarouselDots(QPainter &painter, double centreX, double bottom, int count, int shown);

} // namespace orv
