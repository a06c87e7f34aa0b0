/*
 * Draws icons from the Material Icons font, one glyph code per icon. appIcon() wraps a
 * GlyphIconEngine in a QIcon. The engine paints through paintAppIcon() in either a fixed colour or
 * a palette role's colour, and it caches the rendered pixmaps. The font family is resolved once
 * per process.
 */
#include "core/ui/app_icons.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>

namespace orv {

namespace {

const QString &iconFamily()
{
    // Computed on the first call only; later calls return the stored name.
    static const QString family = [] {
        const QString name = QStringLiteral("Material Icons");
        if (QFontDatabase::families().contains(name))
            return name;
        // Not known to fontconfig (e.g. a fresh font install): load the packaged file.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        const auto loaded = QFontDatabase::applicationFontFamilies(id);
        // A failed load gives no families, so the plain family name is kept.
        return loaded.isEmpty() ? name : loaded.first();
    }();
    return family;
}

class GlyphIconEngine final : public QIconEngine
{
public:
    GlyphIconEngine(AppIconGlyph glyph, QColor color, QPalette::ColorRole role = QPalette::WindowText)
        : m_glyph(glyph), m_color(color), m_role(role) {}

    // The fixed colour, else the role's colour in the palette of the moment.
    QColor colour() const { return m_color.isValid() ? m_color : QGuiApplication::palette().color(m_role); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = colour();
        // Disabled icons keep their colour at 38% of its opacity.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        // The pixel size is the shorter side, so the glyph fits a non-square box.
        paintAppIcon(*painter, rect, m_glyph, std::min(rect.width(), rect.height()), color);
    }

    // Buttons ask for their icon's pixmap on every paint: the drawn glyph is kept in the
    // pixmap cache, so that a grid of buttons repaints with copies instead of text layout.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QColor color = colour();
        // The resolved colour is part of the key, so a palette change uses new entries rather than
        // stale glyphs. The icon state is not in the key, because paint() ignores it.
        const QString key = QStringLiteral("orv-glyph-%1-%2-%3x%4-%5")
                                .arg(int(m_glyph))
                                .arg(color.rgba(), 0, 16)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap(size);
        // A transparent fill, so only the glyph shows.
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(), size), mode, state);
        }
        QPixmapCache::insert(key, pm);
        return pm;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_glyph, m_color, m_role); }

private:
    AppIconGlyph m_glyph;
    QColor m_color;
    QPalette::ColorRole m_role;
};

} // namespace

void paintAppIcon(QPainter &painter, const QRectF &box, AppIconGlyph glyph, double size,
                  const QColor &color)
{
    QFont font(iconFamily());
    // Always at least one pixel, even for zero or tiny sizes.
    font.setPixelSize(std::max(1, qRound(size)));
    // A code the icon font lacks is not drawn from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    // save() and restore() leave the caller's font and pen unchanged.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The glyph value is used as one UTF-16 code unit.
    painter.drawText(box, Qt::AlignCenter, QString(QChar(char16_t(glyph))));
    painter.restore();
}

QIcon appIcon(AppIconGlyph glyph, const QColor &color)
{
    return QIcon(new GlyphIconEngine(glyph, color));
}

QIcon appIcon(AppIconGlyph glyph, QPalette::ColorRole role)
{
    // The invalid colour makes the engine read the role from the current palette on every paint.
    return QIcon(new GlyphIconEngine(glyph, QColor(), role));
}

} // namespace orv
