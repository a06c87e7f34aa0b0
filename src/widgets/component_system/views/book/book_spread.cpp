/*
 * Paints paper pages for the book view and builds resting spreads from them. PaperShading,
 * PageEdgeStack and SpineDivider are stateless painters over a given rectangle. A PaperPage fills
 * its box with paper and holds an optional content child and a Decor layer for shading and edge
 * lines, all clipped to the page. BookSpread makes one or two PaperPages as child items, places
 * them in resized() and paints the spine into the gap between them.
 */
#include "widgets/component_system/views/book/book_spread.h"

#include "widgets/component_system/views/book/flip_page_content.h"

#include <QLinearGradient>
#include <QPainter>

namespace orv {

namespace {

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

constexpr double kTopBand = 14;
constexpr double kBottomBand = 18;
constexpr double kLineWidth = 1.1;
constexpr double kLineStep = 0.95;

} // namespace

void PaperShading::paint(QPainter &painter, const QRectF &page, bool isLeft)
{
    // The gradient starts at the spine edge, so its darkest stop lies at the right of a left page
    // and the left of a right page. It clears by 0.46 and darkens slightly again toward the outer
    // edge.
    QLinearGradient across(isLeft ? page.topRight() : page.topLeft(), isLeft ? page.topLeft() : page.topRight());
    across.setColorAt(0, black(0.12));
    across.setColorAt(0.46, Qt::transparent);
    across.setColorAt(1, black(0.045));
    painter.fillRect(page, across);

    // Both bands are clamped to the page height, so on a page shorter than a band the band covers
    // the page instead of spilling past it.
    const QRectF top(page.left(), page.top(), page.width(), std::min(kTopBand, page.height()));
    QLinearGradient down(top.topLeft(), top.bottomLeft());
    down.setColorAt(0, black(0.055));
    down.setColorAt(1, Qt::transparent);
    painter.fillRect(top, down);

    const QRectF bottom(page.left(), page.bottom() - std::min(kBottomBand, page.height()), page.width(),
                        std::min(kBottomBand, page.height()));
    QLinearGradient up(bottom.bottomLeft(), bottom.topLeft());
    up.setColorAt(0, black(0.065));
    up.setColorAt(1, Qt::transparent);
    painter.fillRect(bottom, up);
}

void PageEdgeStack::paint(QPainter &painter, const QRectF &strip, int count, bool isLeft)
{
    painter.save();
    // The clip keeps the 1.1-wide lines, which can reach past the strip, inside it. Save and
    // restore drop the clip again for the caller.
    painter.setClipRect(strip, Qt::IntersectClip);
    const int lines = std::min(count, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        // Lines start at the page's outer edge and step 0.95 inward, overlapping slightly: a left
        // strip has lines at 0, 0.95, 1.9 and so on, a right strip at 7, 6.05 and so on.
        const double x = strip.left() + (isLeft ? kLineStep * i : 7 - kLineStep * i);
        const QRectF line(x, strip.top(), kLineWidth, strip.height());
        QLinearGradient gradient(line.topLeft(), line.topRight());
        gradient.setColorAt(0, white(0.9));
        gradient.setColorAt(0.5, black(0.16));
        gradient.setColorAt(1, white(0.55));
        painter.fillRect(line, gradient);
    }
    painter.restore();
}

void SpineDivider::paint(QPainter &painter, const QRectF &strip)
{
    QLinearGradient gradient(strip.topLeft(), strip.topRight());
    gradient.setColorAt(0, black(0.34));
    gradient.setColorAt(0.5, white(0.28));
    gradient.setColorAt(1, black(0.34));
    painter.fillRect(strip, gradient);
}

// The layer over the content: shading and edge lines.
class PaperPage::Decor : public ComponentView
{
public:
    explicit Decor(const PaperPage &page) : m_page(page) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box = boxRect();
        PaperShading::paint(*painter, box, m_page.isLeft());
        // On a box under 8 wide the strip narrows to the box width, so the right strip never
        // starts left of the box.
        const double strip = std::min(PageEdgeStack::kWidth, box.width());
        if (m_page.leftEdgeLines() > 0)
            PageEdgeStack::paint(*painter, QRectF(box.left(), box.top(), strip, box.height()), m_page.leftEdgeLines(), true);
        if (m_page.rightEdgeLines() > 0)
            PageEdgeStack::paint(*painter, QRectF(box.right() - strip, box.top(), strip, box.height()),
                                 m_page.rightEdgeLines(), false);
    }

private:
    const PaperPage &m_page;
};

PaperPage::PaperPage(const ComponentBuildContext &context, const FlipItem *item, ComponentFit fit, bool isLeft,
                     int leftEdgeLines, int rightEdgeLines)
    : m_isLeft(isLeft), m_leftLines(leftEdgeLines), m_rightLines(rightEdgeLines), m_hasContent(item != nullptr)
{
    setFlag(ItemClipsChildrenToShape);
    if (item)
        addFillingChild(std::make_unique<FlipPageContent>(context, *item, fit));
    addFillingChild(std::make_unique<Decor>(*this));
}

void PaperPage::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boxRect(), QColor::fromRgba(kPaper));
}

BookSpread::BookSpread(const ComponentBuildContext &context, const FlipItems &items, int spreadIndex,
                       int spreadCount, ComponentFit fit, bool doublePage)
    : m_spread(spreadIndex), m_doublePage(doublePage)
{
    // Edge counts grow with the spreads before and after this one, capped at 7: spread 0 of 5 gets
    // 1 line on the left and 4 on the right.
    const int left = leftEdgeLines(spreadIndex);
    const int right = rightEdgeLines(spreadIndex, spreadCount);
    auto add = [&](const FlipItem *item, bool isLeft, int l, int r) {
        auto page = std::make_unique<PaperPage>(context, item, fit, isLeft, l, r);
        m_pages.append(page.get());
        // The pointer is kept in m_pages before release; the parent item then owns the page, and
        // m_pages only refers to it.
        page.release()->setParentItem(this);
    };
    if (doublePage) {
        // Each page of a double spread carries only its outer edge lines. An index past the end
        // gives a null item and a blank page.
        add(itemAt(items, 2 * spreadIndex), true, left, 0);
        add(itemAt(items, 2 * spreadIndex + 1), false, 0, right);
    } else {
        add(itemAt(items, spreadIndex), true, left, right);
    }
}

void BookSpread::resized()
{
    const QSizeF box = size();
    if (!m_doublePage) {
        m_pages[0]->setPos(0, 0);
        m_pages[0]->setSize(box);
        return;
    }
    // Both pages share the width left after the spine: a box 803 wide gives pages 400 wide, with
    // the right page at x 403.
    const double page = std::max(0.0, (box.width() - SpineDivider::kWidth) / 2);
    m_pages[0]->setPos(0, 0);
    m_pages[0]->setSize(QSizeF(page, box.height()));
    m_pages[1]->setPos(page + SpineDivider::kWidth, 0);
    m_pages[1]->setSize(QSizeF(page, box.height()));
}

void BookSpread::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_doublePage || size().isEmpty())
        return;
    // Uses the same formula as resized(), so the spine lands exactly in the gap between the pages.
    const double page = std::max(0.0, (size().width() - SpineDivider::kWidth) / 2);
    SpineDivider::paint(*painter, QRectF(page, 0, SpineDivider::kWidth, size().height()));
}

} // namespace orv
