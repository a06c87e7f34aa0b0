#pragma once

#include "models/enums/model_enums.h"

#include <QFont>

namespace orv {

// The font of a component text: the family (empty means the default), the size in design
// units (whole pixels), the weight and the italic style.
QFont componentFont(const QString &family, double size, QFont::Weight weight, bool italic = false);

// The horizontal alignment of a stored text alignment.
Qt::Alignment textAlignment(TextHorizontalAlign align);

} // namespace orv
