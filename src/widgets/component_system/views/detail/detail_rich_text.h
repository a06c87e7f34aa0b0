#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace orv {

// The style of a run of detail text.
struct DetailTextStyle
{
    double fontSize = 15;
    int weight = 400; // CSS-like weight: 400 normal, 600 semi-bold, 700 bold
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const DetailTextStyle &) const = default;
};

struct DetailTextRun
{
    QString text;
    DetailTextStyle style;

    bool operator==(const DetailTextRun &) const = default;
};

// The largest font size a size tag may set (the range of a block's own font size).
inline constexpr double kDetailMaxFontSize = 200;

// The runs of a text with the inline tags <b>, <i>, <u>, <color=...> and <size=N> (lower
// case only), each opening tag styling until the next closing tag of any name. Anything
// else that looks like a tag stays text; runs are never empty and never merged. A size is
// kept within 1..200, so a huge value cannot stall the layout.
QList<DetailTextRun> buildDetailRichSpans(const QString &text, const DetailTextStyle &base);

// "#RRGGBB", "RRGGBB" (opaque) or "AARRGGBB", optionally with one "#", blanks around;
// anything else gives none.
std::optional<QColor> parseDetailHexColor(const QString &text);

} // namespace orv
