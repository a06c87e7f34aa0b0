#pragma once

#include "core/ui/app_icons.h"
#include "core/ui/color_scheme.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace orv {

// The card of one material in the grids of the picker and the manager: a rounded surface
// with a 1-pixel outline, or a 2-pixel primary outline while selected. Painted directly:
// grids rebuild and repaint dozens of cards while scrolling, and a style sheet would match
// its rules on every one of them.
class MaterialGridCell : public QFrame
{
public:
    MaterialGridCell(const ColorScheme &colors, QWidget *parent);

    bool isSelected() const { return m_selected; }
    // Marks the card; its "selected" property follows.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorScheme m_colors;
    bool m_selected = false;
};

// A round, dark, translucent button with a white glyph, laid over a card's picture.
class MaterialOverlayButton : public QPushButton
{
public:
    MaterialOverlayButton(AppIconGlyph glyph, int diameter, int iconSize, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// White text on a dark, translucent rounded box (a card's type and size badge).
class MaterialBadge : public QLabel
{
public:
    MaterialBadge(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orv
