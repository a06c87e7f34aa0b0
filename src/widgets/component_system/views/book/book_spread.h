#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/book/flip_item.h"

#include <QColor>

class QPainter;

namespace orv {

struct ComponentBuildContext;

// The shading of a page: darker at the spine edge (the right edge of a left page, the left
// edge of a right page) and along the top and bottom edges.
class PaperShading
{
public:
    static void paint(QPainter &painter, const QRectF &page, bool isLeft);
};

// The stacked page edges along a page's outer edge: a strip 8 wide with up to 8 lines.
class PageEdgeStack
{
public:
    static constexpr double kWidth = 8;
    static constexpr int kMaxLines = 8;
    static void paint(QPainter &painter, const QRectF &strip, int count, bool isLeft);
};

// The spine between the two pages of a spread, 3 wide.
class SpineDivider
{
public:
    static constexpr double kWidth = 3;
    static void paint(QPainter &painter, const QRectF &strip);
};

// One page on paper: the paper, the page's content, its shading and the edge lines of the
// pages before (left) and after (right) it, clipped to its box.
class PaperPage : public ComponentView
{
    Q_OBJECT
public:
    static constexpr QRgb kPaper = 0xFFFFFCF4;

    PaperPage(const ComponentBuildContext &context, const FlipItem *item, ComponentFit fit, bool isLeft,
              int leftEdgeLines, int rightEdgeLines);

    bool isLeft() const { return m_isLeft; }
    int leftEdgeLines() const { return m_leftLines; }
    int rightEdgeLines() const { return m_rightLines; }
    bool hasContent() const { return m_hasContent; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    class Decor;

    bool m_isLeft;
    int m_leftLines;
    int m_rightLines;
    bool m_hasContent;
};

// The resting spread s of n: two pages with the spine between them (double page) or one
// page over the whole book.
class BookSpread : public ComponentView
{
    Q_OBJECT
public:
    BookSpread(const ComponentBuildContext &context, const FlipItems &items, int spreadIndex, int spreadCount,
               ComponentFit fit, bool doublePage);

    static int leftEdgeLines(int spread) { return std::min(spread + 1, 7); }
    static int rightEdgeLines(int spread, int count) { return std::min(std::max(count - spread - 1, 0), 7); }

    int spreadIndex() const { return m_spread; }
    QList<PaperPage *> pages() const { return m_pages; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    int m_spread;
    bool m_doublePage;
    QList<PaperPage *> m_pages;
};

} // namespace orv
