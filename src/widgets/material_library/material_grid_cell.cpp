/*
 * Provides the widgets and geometry of the material grid: card cells painted with a rounded border
 * and a selection check mark, round dark overlay buttons, dark badges with elided text, and the
 * loading and message pages. MaterialGridMetrics turns a width, a column count, a gap and an
 * aspect ratio into fixed cell rectangles. placeGridCells sizes the grid and moves the cells that
 * exist. syncVisibleGridCells keeps only the cells near the visible band, building the missing
 * ones at most a budget at a time.
 */
#include "widgets/material_library/material_grid_cell.h"

#include "widgets/material_library/material_library_thumbnail.h"

#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace orv {

namespace {

constexpr double kCardRadius = 8;
constexpr int kCheckSize = 22;
constexpr int kCheckInset = 6;

} // namespace

MaterialGridCell::MaterialGridCell(const ColorScheme &colors, QWidget *parent) : QFrame(parent), m_colors(colors)
{
    // The property reads false before any call to setSelected.
    setProperty("selected", false);
    m_check = new QLabel(this);
    m_check->setObjectName(QStringLiteral("checkMark"));
    m_check->setPixmap(appIcon(AppIconGlyph::checkCircle, colors.primary).pixmap(kCheckSize, kCheckSize));
    // The mark passes clicks through to the cell.
    m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_check->setFixedSize(kCheckSize, kCheckSize);
    m_check->hide();
}

void MaterialGridCell::setSelected(bool selected)
{
    // The property is written even when unchanged; only a real change shows or hides the mark and
    // repaints.
    setProperty("selected", selected);
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_check->setVisible(selected);
    m_check->raise(); // above the content added after it
    update();
}

void MaterialGridCell::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Keeps the mark in the top-right corner, kCheckInset from both edges, at every size.
    m_check->move(width() - kCheckInset - m_check->width(), kCheckInset);
}

// The cell carries its index in the itemIndex property and sends its events through filter. The
// thumbnail ignores the mouse so clicks land on the cell, and callers add further rows to
// card.layout.
MaterialCard makeMaterialCard(const MaterialLibraryItem &item, int index, const QString &objectName,
                              const ColorScheme &colors, QObject *filter, QWidget *grid)
{
    MaterialCard card;
    card.cell = new MaterialGridCell(colors, grid);
    card.cell->setObjectName(objectName);
    card.cell->setProperty("itemIndex", index);
    card.cell->setCursor(Qt::PointingHandCursor);
    card.cell->installEventFilter(filter);
    card.layout = new QVBoxLayout(card.cell);
    card.thumbnail = new MaterialLibraryThumbnail(item, item.type, card.cell);
    card.thumbnail->setColors(colors);
    card.thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    card.layout->addWidget(card.thumbnail, 1);
    return card;
}

QLabel *materialCardName(QWidget *cell)
{
    auto *name = new QLabel(cell);
    QFont font = name->font();
    font.setPixelSize(12);
    name->setFont(font);
    name->setObjectName(QStringLiteral("cellName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    return name;
}

void MaterialGridCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on a rect inset by half its width, so the stroke stays inside the widget.
    // The radius shrinks by the same half, so the outer corner keeps kCardRadius.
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
    // A black disc at alpha 115 of 255 behind the white glyph.
    painter.setBrush(QColor(0, 0, 0, 115));
    painter.drawEllipse(QRectF(rect()));
    // The glyph comes from the icon's pixmap cache: drawing it as text on every paint is slow.
    const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatioF());
    // Dividing by the pixmap's ratio gives its logical size: a 44-pixel pixmap at ratio 2 centres
    // as 22.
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

QString MaterialBadge::shownText() const
{
    // Elided to the width inside the margins, so the text never runs past the rounded background.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize MaterialBadge::minimumSizeHint() const
{
    // As narrow as an ellipsis: the card's width decides.
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right() + fontMetrics().horizontalAdvance(QStringLiteral("…")),
                 QLabel::minimumSizeHint().height());
}

void MaterialBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 138));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

MaterialGridPages addMaterialGridPages(QStackedWidget *stack, const ColorScheme &colors)
{
    auto *progressPage = new QWidget(stack);
    auto *progressLayout = new QVBoxLayout(progressPage);
    auto *progress = new QProgressBar(progressPage);
    // The range 0..0 makes the bar an indeterminate busy indicator.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(160, 4);
    progressLayout->addWidget(progress, 0, Qt::AlignCenter);
    stack->addWidget(progressPage);
    MaterialGridPages pages;
    pages.message = new QLabel(stack);
    pages.message->setAlignment(Qt::AlignCenter);
    pages.message->setWordWrap(true);
    pages.message->setStyleSheet(QStringLiteral("color: ") + colors.onSurfaceVariant.name());
    stack->addWidget(pages.message);
    pages.scroll = new QScrollArea(stack);
    pages.scroll->setFrameShape(QFrame::NoFrame);
    // Horizontal scrolling is off because placeGridCells gives the grid a fixed width.
    pages.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pages.grid = new QWidget(pages.scroll);
    pages.scroll->setWidget(pages.grid);
    return pages;
}

MaterialGridMetrics MaterialGridMetrics::of(int width, int columns, int gap, double aspect)
{
    MaterialGridMetrics metrics;
    metrics.columns = std::max(1, columns);
    metrics.gap = gap;
    // Example: width 500, 3 columns and gap 10 give a cell width of (500 - 20) / 3 = 160, and
    // aspect 1.6 then gives a height of 100. Both are kept at 1 or more.
    metrics.cellWidth = std::max(1, (width - (metrics.columns - 1) * gap) / metrics.columns);
    metrics.cellHeight = std::max(1, int(metrics.cellWidth / aspect));
    return metrics;
}

QRect MaterialGridMetrics::cellRect(int index) const
{
    // Row-major placement: index 4 with 3 columns, 160x100 cells and gap 10 sits at (170, 110).
    return {(index % columns) * (cellWidth + gap), (index / columns) * (cellHeight + gap), cellWidth, cellHeight};
}

int MaterialGridMetrics::height(qsizetype count) const
{
    // Rows round up: 7 cells in 3 columns take 3 rows, so the height is 3 * 100 + 2 * 10 = 320.
    // With count 0 the minus gap is clamped to 0.
    const int rows = int((count + columns - 1) / columns);
    return std::max(0, rows * cellHeight + (rows - 1) * gap);
}

void placeGridCells(QWidget *grid, int width, qsizetype count, const MaterialGridMetrics &metrics,
                    const QHash<int, QWidget *> &cells)
{
    grid->setFixedSize(width, metrics.height(count));
    for (auto it = cells.begin(); it != cells.end(); ++it)
        it.value()->setGeometry(metrics.cellRect(it.key()));
}

bool syncVisibleGridCells(QHash<int, QWidget *> &cells, qsizetype count, int top, int bottom,
                          const MaterialGridMetrics &metrics, int budget,
                          const std::function<QWidget *(int index)> &build,
                          const std::function<void(int index)> &dropped)
{
    const int rowHeight = metrics.cellHeight + metrics.gap;
    // One extra row above and below the band. Example: top 250, bottom 500 and row height 110 give
    // rows 1..5. With 3 columns, first is 3 and last is at most 17.
    const int firstRow = std::max(0, top / rowHeight - 1);
    const int lastRow = bottom / rowHeight + 1;
    const int first = firstRow * metrics.columns;
    const int last = std::min(int(count) - 1, (lastRow + 1) * metrics.columns - 1);
    for (auto it = cells.begin(); it != cells.end();) {
        if (it.key() < first || it.key() > last) {
            // dropped runs before the widget goes, while the index is still known. deleteLater
            // defers the delete to the event loop.
            if (dropped)
                dropped(it.key());
            it.value()->hide();
            it.value()->deleteLater();
            it = cells.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (cells.contains(index))
            continue;
        // budget counts the cells built in this call. When it runs out, true tells the caller that
        // cells are still missing. A negative budget never equals zero here, so every missing cell
        // gets built.
        if (budget-- == 0)
            return true;
        QWidget *cell = build(index);
        cell->setGeometry(metrics.cellRect(index));
        cell->show();
        cells.insert(index, cell);
    }
    // False only once every index from first to last has a cell.
    return false;
}

} // namespace orv
