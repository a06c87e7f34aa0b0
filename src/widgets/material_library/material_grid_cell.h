#pragma once

#include "core/ui/app_icons.h"
#include "core/ui/color_scheme.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRect>

#include <functional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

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
    // Marks the card: its outline, its check mark in the top right corner and its "selected"
    // property follow.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ColorScheme m_colors;
    bool m_selected = false;
    QLabel *m_check = nullptr;
};

class MaterialLibraryThumbnail;
struct MaterialLibraryItem;

// A card of a grid for the item at `index` (its "itemIndex" property): the cell, named
// `objectName`, with its events going to `filter`, a column layout and the item's thumbnail
// filling its top.
struct MaterialCard
{
    MaterialGridCell *cell = nullptr;
    QVBoxLayout *layout = nullptr;
    MaterialLibraryThumbnail *thumbnail = nullptr;
};
MaterialCard makeMaterialCard(const MaterialLibraryItem &item, int index, const QString &objectName,
                              const ColorScheme &colors, QObject *filter, QWidget *grid);
// The card's 12-pixel name label ("cellName"), empty.
QLabel *materialCardName(QWidget *cell);

// A round, dark, translucent button with a white glyph, laid over a card's picture.
class MaterialOverlayButton : public QPushButton
{
public:
    MaterialOverlayButton(AppIconGlyph glyph, int diameter, int iconSize, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// White text on a dark, translucent rounded box (a card's type and size badge). On a card
// narrower than the text it shrinks and cuts the text short with an ellipsis.
class MaterialBadge : public QLabel
{
public:
    MaterialBadge(const QString &text, QWidget *parent);

    // The text as drawn at the badge's width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The pages of a material grid, added in this order to `stack`: a busy bar while listing,
// a centred message (empty or failed list) and the scrolled grid.
struct MaterialGridPages
{
    QLabel *message = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *grid = nullptr;
};
MaterialGridPages addMaterialGridPages(QStackedWidget *stack, const ColorScheme &colors);

// The geometry of a grid of equal cells, `columns` across `width`, `gap` apart, each
// `aspect` times as wide as high.
struct MaterialGridMetrics
{
    int columns = 1;
    int cellWidth = 1;
    int cellHeight = 1;
    int gap = 0;

    static MaterialGridMetrics of(int width, int columns, int gap, double aspect);
    QRect cellRect(int index) const;
    // The height of a grid of `count` cells.
    int height(qsizetype count) const;
};

// Sizes `grid` (`width` wide) for `count` cells and moves the existing cells to their places.
void placeGridCells(QWidget *grid, int width, qsizetype count, const MaterialGridMetrics &metrics,
                    const QHash<int, QWidget *> &cells);

// Keeps cells only for the rows between `top` and `bottom` of the grid and one row beyond each
// edge: cells further away are hidden at once and deleted later (one may be delivering the
// event that scrolled), `dropped` hears of each; missing ones are made by `build` and placed,
// at most `budget` of them, so that scrolling never holds the screen up. True when some are
// still missing (the caller builds them on a later turn of the event loop).
bool syncVisibleGridCells(QHash<int, QWidget *> &cells, qsizetype count, int top, int bottom,
                          const MaterialGridMetrics &metrics, int budget,
                          const std::function<QWidget *(int index)> &build,
                          const std::function<void(int index)> &dropped = {});

} // namespace orv
