/*
 * Builds the small rounded frames that float over the canvas and hold compact icon buttons. The
 * constructor keys a stylesheet to the frame's object name and sets up a box layout along the
 * given orientation. addButton and addGap append to that layout, and setShown sizes, shows and
 * raises the frame.
 */
#include "editor/floating_panel.h"

#include <QBoxLayout>
#include <QToolButton>

namespace orv {

QToolButton *compactIconButton(AppIconGlyph icon, const QString &tooltip, int iconSize, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(appIcon(icon));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // NoFocus means a click on the button leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

FloatingPanel::FloatingPanel(const QString &name, Qt::Orientation orientation, QWidget *parent) : QFrame(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground);
    // The selector matches only this frame's object name, so child widgets do not get the rounded
    // border.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: palette(window); border: 1px solid palette(mid);"
                                 " border-radius: 8px; }")
                      .arg(name));
    m_layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                              this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
}

QToolButton *FloatingPanel::addButton(AppIconGlyph icon, const QString &tooltip)
{
    QToolButton *button = compactIconButton(icon, tooltip, 20, this);
    m_layout->addWidget(button);
    return button;
}

void FloatingPanel::addGap(int size)
{
    m_layout->addSpacing(size);
}

void FloatingPanel::setShown(bool shown)
{
    // The frame is sized before it is shown so that it fits its buttons, and raised afterwards so
    // that it sits above its siblings.
    if (shown)
        adjustSize();
    setVisible(shown);
    if (shown)
        raise();
}

} // namespace orv
