#include "widgets/component_system/views/book/book_flip_scene.h"

#include "widgets/component_system/views/book/book_spread.h"
#include "widgets/component_system/views/book/column_turn_renderer.h"
#include "widgets/component_system/views/book/flip_page_content.h"
#include "widgets/component_system/views/book/flip_shadow_painter.h"
#include "widgets/component_system/views/book/perspective_turn.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <array>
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

namespace {

// Paints an item and the children shown within it, as the scene would, in the painter's
// current coordinates: for views kept out of the scene's own drawing and drawn by a parent.
void paintItemTree(QPainter &painter, QGraphicsItem &item)
{
    painter.save();
    painter.setOpacity(painter.opacity() * item.opacity());
    QStyleOptionGraphicsItem option;
    option.exposedRect = item.boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    const QList<QGraphicsItem *> children = item.childItems(); // in stacking order
    auto paintChild = [&](QGraphicsItem *child) {
        if (!child->isVisibleTo(&item))
            return;
        painter.save();
        painter.setTransform(child->itemTransform(&item), true);
        paintItemTree(painter, *child);
        painter.restore();
    };
    for (QGraphicsItem *child : children) {
        if (child->flags() & QGraphicsItem::ItemStacksBehindParent)
            paintChild(child);
    }
    item.paint(&painter, &option, nullptr);
    if ((item.flags() & QGraphicsItem::ItemClipsChildrenToShape) && !children.isEmpty())
        painter.setClipPath(item.shape(), Qt::IntersectClip);
    for (QGraphicsItem *child : children) {
        if (!(child->flags() & QGraphicsItem::ItemStacksBehindParent))
            paintChild(child);
    }
    painter.restore();
}

} // namespace

// The moving sheet: its face (front or mirrored back) and the face's shading, turned in
// perspective about the spine and cut where the perspective would break down. The two faces
// are kept out of the scene's drawing: the sheet draws the one shown. Upright on the screen
// (a book that is not rotated) it draws the face upright and turns it column by column,
// shading included; otherwise through the painter's perspective.
class BookFlipScene::Sheet : public ComponentView
{
public:
    explicit Sheet(bool forward) : m_forward(forward) {}

    void setFaces(PageHalf *front, PageHalf *back)
    {
        for (PageHalf *face : {front, back}) {
            face->setParentItem(this);
            face->setVisible(false);
            // Hidden, the faces' own updates reach no screen: a page that finishes loading
            // repaints the sheet.
            if (FlipPageContent *content = face->content()) {
                connect(content, &FlipPageContent::changed, this, [this] {
                    m_faceDrawn = nullptr;
                    update();
                });
            }
        }
        m_front = front;
        m_back = back;
    }

    void setTurn(double lift, const QRectF &visible, bool showBack)
    {
        m_lift = lift;
        m_showBack = showBack;
        prepareGeometryChange();
        m_visible = visible;
        update();
    }

    QRectF visible() const { return m_visible; }
    QSize facePixels() const { return m_face.size(); }

    QRectF boundingRect() const override { return m_visible; }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(m_visible);
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        PageHalf *face = m_showBack ? m_back : m_front;
        if (!face || m_visible.isEmpty())
            return;
        if (!paintByColumns(*painter, *face))
            paintThroughPerspective(*painter, *face);
    }

private:
    static constexpr double kMiddle = 0.52;

    // The shading from the spine to the outer edge, at t along it.
    std::array<QColor, 3> shadingStops() const
    {
        const double s = m_lift;
        return {QColor::fromRgbF(0, 0, 0, float(0.16 + 0.24 * s)), QColor::fromRgbF(1, 1, 1, float(0.055 * s)),
                QColor::fromRgbF(0, 0, 0, float(0.07 + 0.12 * s))};
    }

    // The shading's colour at t along its gradient, mixed premultiplied as gradients are.
    static QColor colourAt(const std::array<QColor, 3> &stops, double t)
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

    // t of a point of the face at x: 0 at the spine, 1 at the outer edge.
    double shadingT(double x) const
    {
        const double width = size().width();
        return width > 0 ? std::clamp(m_forward ? x / width : 1 - x / width, 0.0, 1.0) : 0.0;
    }

    bool paintByColumns(QPainter &painter, PageHalf &face)
    {
        const QTransform device = painter.deviceTransform();
        // The sheet's box on the device without the turn: a scale and a shift only.
        bool invertible = false;
        const QTransform turn = transform().inverted(&invertible);
        if (!invertible)
            return false;
        const QTransform upright = turn * device;
        if (upright.type() > QTransform::TxScale || !(upright.m11() > 0) || !(upright.m22() > 0))
            return false;
        const QSizeF box = size();
        // Where the book lies on the device (it clips the sheet), within the device.
        const QRectF book(-pos(), parentItem() ? parentItem()->boundingRect().size() : box);
        const QPaintDevice *target = painter.device();
        const double ratio = target->devicePixelRatio();
        const QRect bounds = upright.mapRect(book).toAlignedRect().intersected(
            QRect(0, 0, int(std::ceil(target->width() * ratio)), int(std::ceil(target->height() * ratio))));
        // The face at its size on the device, but with no more pixels than the book shows
        // there: a zoomed-in editor would otherwise draw a face larger than the screen.
        QSize pixels(std::max(1, int(std::ceil(box.width() * upright.m11() - 1e-6))),
                     std::max(1, int(std::ceil(box.height() * upright.m22() - 1e-6))));
        const double shown = double(bounds.width()) * bounds.height();
        const double area = double(pixels.width()) * pixels.height();
        if (shown > 0 && area > shown) {
            const double shrink = std::sqrt(shown / area);
            pixels = QSize(std::max(1, int(pixels.width() * shrink)), std::max(1, int(pixels.height() * shrink)));
        }
        const QTransform toFace = QTransform::fromScale(pixels.width() / box.width(), pixels.height() / box.height());
        ColumnTurnRenderer::Job job;
        job.map = toFace.inverted() * device;
        if (!ColumnTurnRenderer::canDraw(job.map))
            return false;
        job.visibleLeft = m_visible.left() * toFace.m11();
        job.visibleRight = m_visible.right() * toFace.m11();

        // The face is drawn upright once and kept until it changes.
        if (m_faceDrawn != &face || m_face.size() != pixels || m_faceBox != box) {
            if (m_face.size() != pixels)
                m_face = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_face.fill(Qt::transparent);
            QPainter facePainter(&m_face);
            facePainter.setRenderHints(painter.renderHints());
            facePainter.setTransform(face.itemTransform(this) * toFace);
            paintItemTree(facePainter, face);
            m_faceDrawn = &face;
            m_faceBox = box;
        }
        job.face = m_face;
        const std::array<QColor, 3> stops = shadingStops();
        const double toItem = 1 / toFace.m11();
        job.shade = [this, &stops, toItem](double x) { return qPremultiply(colourAt(stops, shadingT(x * toItem)).rgba()); };
        const QRect drawn = ColumnTurnRenderer::deviceRect(job, bounds);
        if (drawn.isEmpty())
            return true;
        // The frame's pixels live in a buffer kept from frame to frame.
        const qsizetype needed = qsizetype(drawn.width()) * drawn.height();
        if (qsizetype(m_pixels.size()) < needed)
            m_pixels.resize(size_t(needed));
        QImage out(reinterpret_cast<uchar *>(m_pixels.data()), drawn.width(), drawn.height(), drawn.width() * 4,
                   QImage::Format_ARGB32_Premultiplied);
        ColumnTurnRenderer::render(job, out, drawn.topLeft());
        job.face = QImage(); // m_face can be drawn into again without a copy

        painter.save();
        // Device pixels: undo whatever the painter puts after its world transform.
        painter.setWorldTransform((painter.worldTransform().inverted() * device).inverted());
        painter.drawImage(drawn.topLeft(), out);
        painter.restore();
        return true;
    }

    void paintThroughPerspective(QPainter &painter, PageHalf &face)
    {
        painter.save();
        if (m_visible != boxRect())
            painter.setClipRect(m_visible, Qt::IntersectClip);
        painter.save();
        painter.setTransform(face.itemTransform(this), true);
        paintItemTree(painter, face);
        painter.restore();
        paintShading(painter);
        painter.restore();
    }

    // Through the painter's own transform: only a rotated or skewed book comes here.
    void paintShading(QPainter &painter) const
    {
        const QRectF box = boxRect();
        const std::array<QColor, 3> stops = shadingStops();
        QLinearGradient gradient(m_forward ? box.topLeft() : box.topRight(), m_forward ? box.topRight() : box.topLeft());
        gradient.setColorAt(0, stops[0]);
        gradient.setColorAt(kMiddle, stops[1]);
        gradient.setColorAt(1, stops[2]);
        painter.fillRect(box, gradient);
    }

    bool m_forward;
    bool m_showBack = false;
    double m_lift = 0;
    QRectF m_visible;
    PageHalf *m_front = nullptr;
    PageHalf *m_back = nullptr;
    QImage m_face;
    const PageHalf *m_faceDrawn = nullptr; // the face m_face shows, null when out of date
    QSizeF m_faceBox;
    std::vector<quint32> m_pixels;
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
    m_sheet->setFaces(m_front, m_back);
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
    return m_sheet->visible() != m_sheet->boxRect();
}

QSize BookFlipScene::sheetFacePixels() const
{
    return m_sheet->facePixels();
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
    m_front->setPos(0, 0);
    m_front->layout(half, book);
    m_back->layout(half, book);
    // The back is mirrored about its vertical centre line.
    m_back->setTransform(back ? QTransform(-1, 0, 0, 1, half.width(), 0) : QTransform());
    m_back->setPos(0, 0);
    m_sheet->setTurn(liftOf(m_progress), turn.visiblePart(QRectF(QPointF(), half)), back);
    m_sheet->setVisible(!turn.edgeOn());
    if (!turn.edgeOn())
        m_sheet->setTransform(turn.transform());
}

void BookFlipScene::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

} // namespace orv
