/*
 * Builds the canvas status strip: a label that setStatus fills through describe, followed by
 * zoom-out and zoom-in buttons that call the callbacks passed in.
 */
#include "editor/canvas/canvas_status.h"

#include "core/ui/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace orv {

ZoomButton::ZoomButton(const QString &tooltip, AppIconGlyph icon, std::function<void()> onClick, QWidget *parent)
    : QToolButton(parent)
{
    setToolTip(tooltip);
    setIcon(appIcon(icon, QPalette::WindowText));
    setIconSize(QSize(18, 18));
    setMinimumSize(28, 28);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [onClick = std::move(onClick)] {
        // An empty callback makes the click do nothing.
        if (onClick)
            onClick();
    });
}

CanvasStatus::CanvasStatus(std::function<void()> zoomIn, std::function<void()> zoomOut, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("canvasStatus"));
    // The inverse surface: the page's chrome stays legible over any background.
    setStyleSheet(QStringLiteral("#canvasStatus { background: palette(window-text); border-radius: 6px; }"
                                 "#canvasStatus QLabel { color: palette(window); font-size: 12px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(0);
    m_label = new QLabel(this);
    row->addWidget(m_label);
    row->addSpacing(6);
    m_zoomOut = new ZoomButton(QStringLiteral("缩小"), AppIconGlyph::remove, std::move(zoomOut), this);
    m_zoomIn = new ZoomButton(QStringLiteral("放大"), AppIconGlyph::add, std::move(zoomIn), this);
    for (ZoomButton *button : {m_zoomOut, m_zoomIn}) {
        // The frame is painted in the window-text colour, so the icons are redrawn in the Window
        // colour, replacing the WindowText ones ZoomButton set.
        button->setIcon(appIcon(button == m_zoomIn ? AppIconGlyph::add : AppIconGlyph::remove, QPalette::Window));
        row->addWidget(button);
    }
}

QString CanvasStatus::describe(const QSizeF &designSize, double zoom)
{
    // Example: 1920 x 1080 at zoom 0.625 gives "1920 × 1080  ·  63%"; the sizes are truncated and
    // the percentage rounded.
    return QStringLiteral("%1 × %2  ·  %3%")
        .arg(qint64(designSize.width()))
        .arg(qint64(designSize.height()))
        .arg(qint64(std::round(zoom * 100)));
}

void CanvasStatus::setStatus(const QSizeF &designSize, double zoom)
{
    m_label->setText(describe(designSize, zoom));
    // Resizes the frame to fit the new text width.
    adjustSize();
}

QString CanvasStatus::text() const
{
    return m_label->text();
}

} // namespace orv
