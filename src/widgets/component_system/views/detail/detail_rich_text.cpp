/*
 * Turns text with simple inline tags into styled runs by keeping a stack of styles: each opening
 * tag pushes a copy of the top style with one change, each closing tag pops, and the text between
 * tags is emitted with the top style. It also reads the hex colour strings that colour tags use.
 */
#include "widgets/component_system/views/detail/detail_rich_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace orv {

namespace {

// Empty text passes; the caller checks the length first.
bool isHexText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// The value after the last "=", trimmed; empty without one.
QString tagValue(const QString &name)
{
    // "color=#FF0000" gives "#FF0000".
    const int equals = name.lastIndexOf(u'=');
    return equals < 0 ? QString() : name.mid(equals + 1).trimmed();
}

// A size tag's value: only digits reach here (the pattern says so); a number too long to
// read is far above the limit.
std::optional<double> tagFontSize(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double size = value.toDouble(&ok);
    // "24" gives 24 and "500" gives 200; "0" gives none, so the inherited size stays.
    if (ok && size > 0)
        return std::min(size, kDetailMaxFontSize);
    if (!ok && value.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return kDetailMaxFontSize;
    return std::nullopt;
}

DetailTextStyle styleOfTag(const QString &name, const DetailTextStyle &top)
{
    // Starts from the current top, so nested tags add up; an unreadable colour or size still
    // pushes an unchanged copy, keeping its closing tag paired.
    DetailTextStyle style = top;
    if (name == u"b")
        style.weight = 700;
    else if (name == u"i")
        style.italic = true;
    else if (name == u"u")
        style.underline = true;
    else if (name.startsWith(u"color")) {
        if (const auto color = parseDetailHexColor(tagValue(name)))
            style.color = *color;
    } else if (name.startsWith(u"size")) {
        if (const auto size = tagFontSize(tagValue(name)))
            style.fontSize = std::max(1.0, *size);
    }
    return style;
}

} // namespace

QList<DetailTextRun> buildDetailRichSpans(const QString &text, const DetailTextStyle &base)
{
    static const QRegularExpression tag(QStringLiteral("</?(b|i|u|color(?:=[^>]+)?|size(?:=\\d+)?)>"));
    QList<DetailTextStyle> stack{base};
    QString buffer;
    QList<DetailTextRun> runs;
    const auto flush = [&] {
        if (buffer.isEmpty())
            return;
        // The buffer moves into a run with the style in force before the next tag changes the
        // stack.
        runs.append({std::exchange(buffer, QString()), stack.last()});
    };
    qsizetype position = 0;
    // "a<b>c</b>d" gives "a" in the base style, "c" bold, then "d" in the base style again.
    while (position < text.size()) {
        const QRegularExpressionMatch match = tag.match(text, position);
        if (!match.hasMatch()) {
            buffer += text.mid(position);
            break;
        }
        buffer += text.mid(position, match.capturedStart() - position);
        flush();
        QString name = match.captured(0);
        name.remove(u'<').remove(u'>');
        if (name.startsWith(u'/')) {
            // The base style is never popped, so a surplus closing tag is ignored.
            if (stack.size() > 1)
                stack.removeLast();
        } else {
            stack.append(styleOfTag(name, stack.last()));
        }
        position = match.capturedEnd();
    }
    flush();
    return runs;
}

std::optional<QColor> parseDetailHexColor(const QString &text)
{
    QString value = text.trimmed();
    const int hash = value.indexOf(u'#');
    if (hash >= 0)
        value.remove(hash, 1);
    // Six digits become opaque: "FF8800" becomes "FFFF8800".
    if (value.size() == 6)
        value.prepend(QStringLiteral("FF"));
    if (value.size() != 8 || !isHexText(value))
        return std::nullopt;
    bool ok = false;
    const uint argb = value.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(argb);
}

} // namespace orv
