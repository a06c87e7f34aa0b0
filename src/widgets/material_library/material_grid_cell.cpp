#include "widgets/material_library/material_grid_cell.h"

#include <QPainter>
#include <QVariant>

namespace orv {

namespace {

constexpr double kCardRadius = 8;

} // namespace

MaterialGridCell::MaterialGridCell(const ColorScheme &colors, QWidget *parent) : QFrame(parent), m_colors(colors)
{
    setProperty("selected", false);
}

void MaterialGridCell::setSelected(bool selected)
{
    setProperty("selected", selected);
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void MaterialGridCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = m_selected ? 2 : 1;
    painter.setPen(QPen(m_selected ? m_colors.primary : m_colors.outlineVariant, border));
    painter.setBrush(m_colors.surfaceContainerLow);
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.drawRoundedRect(box, kCardRadius - border / 2, kCardRadius - border / 2);
}

MaterialOverlayButton::MaterialOverlayButton(AppIconGlyph glyph, int diameter, int iconSize, QWidget *parent)
    : QPushButton(parent)
{
    setIcon(appIcon(glyph, Qt::white));
    setIconSize(QSize(iconSize, iconSize));
    setFixedSize(diameter, diameter);
    setFlat(true);
    setAutoDefault(false);
}

void MaterialOverlayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 115));
    painter.drawEllipse(QRectF(rect()));
    // The glyph comes from the icon's pixmap cache: drawing it as text on every paint is slow.
    const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatioF());
    const QSizeF shown = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), glyph);
}

MaterialBadge::MaterialBadge(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setContentsMargins(5, 1, 5, 1);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);
}

void MaterialBadge::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 138));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    QLabel::paintEvent(event);
}

} // namespace orv
