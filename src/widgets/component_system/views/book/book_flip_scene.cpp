#include "widgets/component_system/views/book/book_flip_scene.h"

#include "widgets/component_system/views/book/book_spread.h"
#include "widgets/component_system/views/book/flip_page_content.h"
#include "widgets/component_system/views/book/flip_shadow_painter.h"
#include "widgets/component_system/views/book/perspective_turn.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

int leftIndex(int spread, bool doublePage)
{
    return doublePage ? 2 * spread : spread;
}

int rightIndex(int spread, bool doublePage)
{
    return doublePage ? 2 * spread + 1 : spread;
}

double liftOf(double progress)
{
    return std::clamp(std::sin(progress * std::numbers::pi), 0.0, 1.0);
}

} // namespace

// One half of a page: plain paper for a missing page; else the page's content filling the
// half (double page) or laid out at the book's size and seen through the half (single page).
class BookFlipScene::PageHalf : public ComponentView
{
public:
    PageHalf(const ComponentBuildContext &context, const FlipItems &items, int index, bool rightSide,
             ComponentFit fit, bool doublePage)
        : m_rightSide(rightSide), m_doublePage(doublePage)
    {
        // Only a single page's half shows a window on a larger content; a double page's
        // content fills its half. The content draws only its window: a clip under the
        // sheet's perspective would cost a path clip on every frame.
        if (const FlipItem *item = itemAt(items, index)) {
            m_content = new FlipPageContent(context, *item, fit);
            m_content->setObjectName(QStringLiteral("flip-page-%1-%2").arg(index).arg(item->debugId()));
            m_content->setParentItem(this);
        }
    }

    FlipPageContent *content() const { return m_content; }

    void layout(const QSizeF &half, const QSizeF &book)
    {
        setSize(half);
        if (!m_content)
            return;
        if (m_doublePage) {
            m_content->setPos(0, 0);
            m_content->setSize(half);
        } else {
            m_content->setPos(m_rightSide ? -book.width() / 2 : 0, 0);
            m_content->setSize(book);
            m_content->setShownPart(QRectF(QPointF(m_rightSide ? book.width() / 2 : 0, 0), half));
        }
    }

    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(boxRect());
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (!m_content)
            painter->fillRect(boxRect(), QColor::fromRgba(PaperPage::kPaper));
    }

private:
    bool m_rightSide;
    bool m_doublePage;
    FlipPageContent *m_content = nullptr;
};

// The moving sheet: its face (front or mirrored back) and the face's shading, turned in
// perspective about the spine and clipped where the perspective would break down.
class BookFlipScene::Sheet : public ComponentView
{
public:
    explicit Sheet(bool forward) : m_forward(forward) {}

    // The part of the face that is drawn; the face is clipped only when that is less than the
    // whole (a clip under the perspective is a path clip, costly on every frame).
    void setTurn(double lift, const QRectF &visible)
    {
        m_lift = lift;
        prepareGeometryChange();
        m_visible = visible;
        setFlag(ItemClipsChildrenToShape, visible != boxRect());
        update();
    }

    QRectF visible() const { return m_visible; }

    QRectF boundingRect() const override { return m_visible; }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(m_visible);
        return path;
    }

    // The shading is drawn over the face by a child placed last.
    class Shading : public ComponentView
    {
    public:
        explicit Shading(const Sheet &sheet) : m_sheet(sheet) {}
        void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
        {
            const QRectF box = boxRect();
            // Always from the spine to the outer edge.
            const bool spineLeft = m_sheet.m_forward;
            const QPointF from = spineLeft ? box.topLeft() : box.topRight();
            const QPointF to = spineLeft ? box.topRight() : box.topLeft();
            const double s = m_sheet.m_lift;
            const QColor stops[] = {QColor::fromRgbF(0, 0, 0, float(0.16 + 0.24 * s)),
                                    QColor::fromRgbF(1, 1, 1, float(0.055 * s)),
                                    QColor::fromRgbF(0, 0, 0, float(0.07 + 0.12 * s))};
            const QTransform device = painter->deviceTransform();
            if (device.isAffine()) {
                QLinearGradient gradient(from, to);
                gradient.setColorAt(0, stops[0]);
                gradient.setColorAt(kMiddle, stops[1]);
                gradient.setColorAt(1, stops[2]);
                painter->fillRect(box, gradient);
                return;
            }
            // The turn keeps the sheet's vertical lines vertical on the screen, so the shading
            // (constant down each line) is a horizontal gradient there too: filled on the
            // screen, it costs a plain fill instead of a perspective division per pixel. Only
            // the visible part is mapped (past it the perspective breaks down), with stops
            // where the turn puts them.
            const QRectF shown = m_sheet.visible().intersected(box);
            const double spineX = spineLeft ? shown.left() : shown.right();
            const double outerX = spineLeft ? shown.right() : shown.left();
            const double a = device.map(QPointF(spineX, box.top())).x();
            const double b = device.map(QPointF(outerX, box.top())).x();
            if (shown.isEmpty() || std::abs(b - a) < 1)
                return; // edge-on
            QLinearGradient gradient(QPointF(a, 0), QPointF(b, 0));
            constexpr int kSteps = 16;
            for (int i = 0; i <= kSteps; ++i) {
                const double x = spineX + (outerX - spineX) * i / kSteps;
                const double t = (x - from.x()) / (to.x() - from.x());
                const double at = device.map(QPointF(x, box.top())).x();
                gradient.setColorAt(std::clamp((at - a) / (b - a), 0.0, 1.0), colourAt(stops, t));
            }
            painter->save();
            painter->resetTransform();
            painter->setPen(Qt::NoPen);
            painter->setBrush(gradient);
            painter->drawPolygon(device.map(QPolygonF(shown)));
            painter->restore();
        }

    private:
        static constexpr double kMiddle = 0.52;

        // The shading's colour at t along its gradient, mixed premultiplied as gradients are.
        static QColor colourAt(const QColor (&stops)[3], double t)
        {
            const bool first = t <= kMiddle;
            const QColor &p = first ? stops[0] : stops[1];
            const QColor &q = first ? stops[1] : stops[2];
            const double f = std::clamp(first ? t / kMiddle : (t - kMiddle) / (1 - kMiddle), 0.0, 1.0);
            const double alpha = p.alphaF() + (q.alphaF() - p.alphaF()) * f;
            auto mix = [&](double x, double y) {
                const double premultiplied = x * p.alphaF() + (y * q.alphaF() - x * p.alphaF()) * f;
                return float(alpha > 0 ? std::clamp(premultiplied / alpha, 0.0, 1.0) : 0.0);
            };
            return QColor::fromRgbF(mix(p.redF(), q.redF()), mix(p.greenF(), q.greenF()), mix(p.blueF(), q.blueF()),
                                    float(alpha));
        }

        const Sheet &m_sheet;
    };

    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    bool m_forward;
    double m_lift = 0;
    QRectF m_visible;
};

class BookFlipScene::Shadow : public ComponentView
{
public:
    void setPainter(const FlipShadowPainter &painter)
    {
        if (!painter.shouldRepaint(m_painter))
            return;
        m_painter = painter;
        update();
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        m_painter.paint(*painter, size());
    }

private:
    FlipShadowPainter m_painter{0, true, 0};
};

BookFlipScene::BookFlipScene(const ComponentBuildContext &context, const FlipItems &items, int fromSpread,
                             int toSpread, bool forward, ComponentFit fit, bool doublePage)
    : m_from(fromSpread), m_to(toSpread), m_forward(forward), m_doublePage(doublePage)
{
    setFlag(ItemClipsChildrenToShape);
    const int c = fromSpread;
    const int t = toSpread;
    auto half = [&](int index, bool rightSide) {
        auto *made = new PageHalf(context, items, index, rightSide, fit, doublePage);
        made->setParentItem(this);
        return made;
    };
    m_left = half(leftIndex(forward ? c : t, doublePage), false);
    m_right = half(rightIndex(forward ? t : c, doublePage), true);
    m_shadow = new Shadow;
    m_shadow->setParentItem(this);
    m_shadow->setAcceptedMouseButtons(Qt::NoButton);
    m_sheet = new Sheet(forward);
    m_sheet->setParentItem(this);
    m_front = forward ? half(rightIndex(c, doublePage), true) : half(leftIndex(c, doublePage), false);
    m_back = forward ? half(leftIndex(t, doublePage), false) : half(rightIndex(t, doublePage), true);
    m_front->setParentItem(m_sheet);
    m_back->setParentItem(m_sheet);
    m_sheet->addFillingChild(std::make_unique<Sheet::Shading>(*m_sheet));
}

BookFlipScene::~BookFlipScene() = default;

void BookFlipScene::resized()
{
    place();
}

void BookFlipScene::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    place();
}

bool BookFlipScene::showsBack() const
{
    return std::abs(m_progress * std::numbers::pi) > std::numbers::pi / 2;
}

QRectF BookFlipScene::sheetVisiblePart() const
{
    return m_sheet->visible();
}

bool BookFlipScene::sheetClipsFace() const
{
    return m_sheet->flags() & ItemClipsChildrenToShape;
}

QTransform BookFlipScene::sheetTransform() const
{
    return m_sheet->transform();
}

FlipPageContent *BookFlipScene::pageContent(const QString &identity) const
{
    for (PageHalf *half : {m_left, m_right, m_front, m_back}) {
        if (half->content() && half->content()->objectName() == identity)
            return half->content();
    }
    return nullptr;
}

void BookFlipScene::place()
{
    const QSizeF book = size();
    const double w = book.width();
    const double h = book.height();
    const bool empty = !(w > 0) || !(h > 0);
    for (QGraphicsItem *child : childItems())
        child->setVisible(!empty);
    if (empty)
        return;
    const QSizeF half(w / 2, h);
    m_left->setPos(0, 0);
    m_left->layout(half, book);
    m_right->setPos(w / 2, 0);
    m_right->layout(half, book);
    m_shadow->setPos(0, 0);
    m_shadow->setSize(book);
    m_shadow->setPainter(FlipShadowPainter(m_progress, m_forward, w));

    const double angle = m_progress * std::numbers::pi;
    const QPointF pivot = m_forward ? QPointF(0, h / 2) : QPointF(w / 2, h / 2);
    const PerspectiveTurn turn(angle, kSheetPerspective, pivot);
    m_sheet->setPos(m_forward ? w / 2 : 0, 0);
    m_sheet->setSize(half);
    const bool back = showsBack();
    m_front->setVisible(!back);
    m_back->setVisible(back);
    m_front->setPos(0, 0);
    m_front->layout(half, book);
    m_back->layout(half, book);
    // The back is mirrored about its vertical centre line.
    m_back->setTransform(back ? QTransform(-1, 0, 0, 1, half.width(), 0) : QTransform());
    m_back->setPos(0, 0);
    m_sheet->setTurn(liftOf(m_progress), turn.visiblePart(QRectF(QPointF(), half)));
    m_sheet->setVisible(!turn.edgeOn());
    if (!turn.edgeOn())
        m_sheet->setTransform(turn.transform());
}

void BookFlipScene::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

} // namespace orv
