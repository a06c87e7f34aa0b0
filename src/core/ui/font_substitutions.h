#pragma once

#include <QStringList>

namespace orv {

// Programs made on Windows name Windows font families (微软雅黑, 宋体, Arial, Consolas, ...).
// The stored names stay as they are; these substitutions let Qt draw them with the
// families installed here (Noto Sans/Serif CJK, Liberation, DejaVu), so that text has
// about the shape and width the designer saw.
struct FontSubstitution
{
    QString family;
    QStringList replacements;
};

// The table of substituted families with their replacements, best first.
const QList<FontSubstitution> &fontSubstitutionTable();

// Registers the table with QFont (process-wide). Running it again changes nothing.
void installFontSubstitutions();

} // namespace orv
