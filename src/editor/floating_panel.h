#pragma once

#include "core/ui/app_icons.h"

#include <QFrame>

class QBoxLayout;
class QToolButton;

namespace orv {

// The small rounded box that floats over the canvas and holds a row or column of compact
// icon buttons (the alignment and quick-action panels).
class FloatingPanel : public QFrame
{
    Q_OBJECT
public:
    FloatingPanel(const QString &name, Qt::Orientation orientation, QWidget *parent = nullptr);

    // A new icon button at the end of the row or column.
    QToolButton *addButton(AppIconGlyph icon, const QString &tooltip);
    void addGap(int size);
    // Shows the panel when `shown`, and sizes it to its buttons.
    void setShown(bool shown);

private:
    QBoxLayout *m_layout = nullptr;
};

// A compact icon button showing its text as its tooltip.
QToolButton *compactIconButton(AppIconGlyph icon, const QString &tooltip, int iconSize, QWidget *parent);

} // namespace orv
