/*
 * Draws the card for an image-text detail component and opens its article in a modal popup. The
 * view stacks filling children: the cover image and its shade when a cover is shown, then the
 * overlay that paints the icon, title, empty notice and pill. When the card is interactive, a tap
 * area goes on top of these. The overlay and shownTexts both get the title from titleLines at the
 * box width less padding, so the listed texts match what is painted. openDetail puts a
 * DetailPopupBody in a ModalOverlay and re-centres it whenever the overlay's layout changes.
 */
#include "widgets/component_system/views/detail/image_text_detail_view.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "models/components/image_text_detail_component.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/detail/detail_popup_body.h"
#include "widgets/component_system/text_style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace orv {

namespace {

constexpr double kCardRadius = 8;
constexpr double kTitleSize = 17;
constexpr double kSmallSize = 12;
constexpr double kIconSize = 36;
constexpr double kSpacing = 8;
// The pill's corner radius is half this height, so its ends are semicircles.
constexpr double kPillHeight = 30;
constexpr double kPadding = 12;

// The title in at most two lines, the second cut with an ellipsis.
QStringList titleLines(const QString &title, double width)
{
    const QFont font = componentFont(QString(), kTitleSize, QFont::Bold);
    QTextLayout layout(title, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    // The loop stops after two lines even when the layout could make more.
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        lines.append(title.mid(line.textStart(), line.textLength()));
        // When text remains after the second line, that line is replaced with the rest of the
        // title elided to the width. A title that fits in one or two lines is kept as laid out.
        if (lines.size() == 2 && line.textStart() + line.textLength() < title.size())
            lines.last() = QFontMetricsF(font).elidedText(title.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

// The card's centred column over the ground.
class DetailEntryOverlay : public ComponentView
{
public:
    DetailEntryOverlay(const ImageTextDetailView &card) : m_card(card) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ImageTextDetailComponent &component = m_card.component();
        const bool cover = m_card.hasCover();
        const QColor ink = cover ? QColor(Qt::white) : argbColor(component.textColor);
        const QColor accent = argbColor(component.accentColor);
        const QRectF box = boxRect();
        // The text column is the box width less 12 on each side, and at least 1.
        const double width = std::max(1.0, box.width() - 2 * kPadding);
        const QStringList lines = titleLines(component.title, width);
        const QFont titleFont = componentFont(QString(), kTitleSize, QFont::Bold);
        const double titleLine = QFontMetricsF(titleFont).height();
        const QFont smallFont = componentFont(QString(), kSmallSize, QFont::Normal);
        const QFont pillFont = componentFont(QString(), kSmallSize, QFont::DemiBold);
        const double smallLine = QFontMetricsF(smallFont).height();

        // The column height is summed before drawing so the column can be centred vertically. Two
        // 23 px title lines give 46 + 8 + 30 = 84, and the icon adds 44 more when there is no
        // cover.
        double height = lines.size() * titleLine + kSpacing + kPillHeight;
        if (!cover)
            height += kIconSize + kSpacing;
        if (m_card.isEmpty())
            height += smallLine + kSpacing;
        double y = box.center().y() - height / 2;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!cover) {
            paintAppIcon(*painter, QRectF(0, y, box.width(), kIconSize), AppIconGlyph::article, kIconSize, accent);
            y += kIconSize + kSpacing;
        }
        painter->setPen(ink);
        painter->setFont(titleFont);
        for (const QString &line : lines) {
            painter->drawText(QRectF(kPadding, y, width, titleLine), Qt::AlignCenter, line);
            y += titleLine;
        }
        if (m_card.isEmpty()) {
            y += kSpacing;
            painter->setFont(smallFont);
            painter->drawText(QRectF(kPadding, y, width, smallLine), Qt::AlignCenter,
                              QStringLiteral("请添加图文内容"));
            y += smallLine;
        }
        y += kSpacing;
        const double label = QFontMetricsF(pillFont).horizontalAdvance(component.buttonText);
        // The pill is the label width plus 48, capped at the column width, so a 60 px label gives
        // a 108 px pill.
        const double pillWidth = std::min(width, label + 16 + 4 + 28);
        const QRectF pill(box.center().x() - pillWidth / 2, y, pillWidth, kPillHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawRoundedRect(pill, kPillHeight / 2, kPillHeight / 2);
        paintAppIcon(*painter, QRectF(pill.left() + 12, pill.top(), 16, kPillHeight), AppIconGlyph::openInFull, 14,
                     Qt::white);
        painter->setPen(Qt::white);
        painter->setFont(pillFont);
        // The text starts after 12 px of padding, the 16 px icon and a 4 px gap, and stops 12 px
        // before the right end. Labels wider than this space are elided.
        const QRectF text = pill.adjusted(12 + 16 + 4, 0, -12, 0);
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetricsF(pillFont).elidedText(component.buttonText, Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    const ImageTextDetailView &m_card;
};

// The darkening gradient over a cover.
class CoverShade : public ComponentView
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        QLinearGradient shade(boxRect().topLeft(), boxRect().bottomLeft());
        shade.setColorAt(0, Qt::transparent);
        shade.setColorAt(1, QColor(0, 0, 0, int(255 * 0.65)));
        painter->fillRect(boxRect(), shade);
    }
};

} // namespace

ImageTextDetailView::ImageTextDetailView(const ComponentBuildContext &context,
                                         std::shared_ptr<const ImageTextDetailComponent> component, bool interactive)
    : m_context(context), m_component(std::move(component)), m_interactive(interactive)
{
    setFlag(ItemClipsChildrenToShape);
    if (hasCover()) {
        m_cover = addFillingChild(buildConfiguredImage(m_context, 0, ComponentFit::cover, m_component->cover));
        addFillingChild(std::make_unique<CoverShade>());
    }
    m_front = addFillingChild(std::make_unique<DetailEntryOverlay>(*this));
    // The whole card is one tap target; in the editor taps fall through to the canvas.
    if (m_interactive) {
        auto *tap = static_cast<ComponentTapArea *>(addFillingChild(std::make_unique<ComponentTapArea>()));
        connect(tap, &ComponentTapArea::tapped, this, [this] { openDetail(); });
    }
}

ImageTextDetailView::~ImageTextDetailView() = default;

bool ImageTextDetailView::hasCover() const
{
    // A cover counts only when it is enabled and its path is not blank after trimming.
    return m_component->showCover && !m_component->cover.trimmed().isEmpty();
}

bool ImageTextDetailView::isEmpty() const
{
    // Empty means no blocks and no cover, so a card with blocks but no cover is not empty.
    return m_component->blocks.isEmpty() && !hasCover();
}

QStringList ImageTextDetailView::shownTexts() const
{
    // This is the same width the overlay uses, so the lines match the painted ones.
    QStringList texts = titleLines(m_component->title, std::max(1.0, size().width() - 2 * kPadding));
    if (isEmpty())
        texts.append(QStringLiteral("请添加图文内容"));
    texts.append(m_component->buttonText);
    return texts;
}

QSizeF ImageTextDetailView::popupSize(double widthRatio, double heightRatio, const QSizeF &window)
{
    // On a window smaller than the minimum the popup takes the whole side.
    const double width = std::min(std::max(widthRatio * window.width(), kMinPopupWidth), window.width());
    const double height = std::min(std::max(heightRatio * window.height(), kMinPopupHeight), window.height());
    return {width, height};
}

void ImageTextDetailView::openDetail()
{
    QWidget *window = ModalOverlay::widgetOfItem(this);
    if (!window)
        return;
    auto *overlay = new ModalOverlay(window, QColor::fromRgba(ModalOverlay::kDimmedBarrier), true);
    auto *body = new DetailPopupBody(m_context, m_component);
    // The lambda holds the overlay and the component pointer by value, so placing the popup never
    // reads the card.
    const auto place = [overlay, component = m_component](const QSize &area) {
        const QSizeF popup = popupSize(component->popupWidthRatio, component->popupHeightRatio, QSizeF(area));
        const QPointF inset((area.width() - popup.width()) / 2, (area.height() - popup.height()) / 2);
        overlay->setContentRect(QRectF(inset, popup).toRect());
    };
    overlay->setContent(body, {});
    // The popup is placed once with the overlay's current size, then again on each layoutChanged.
    place(overlay->size());
    connect(overlay, &ModalOverlay::layoutChanged, overlay, place);
    connect(body, &DetailPopupBody::closeRequested, overlay, &ModalOverlay::closeOverlay);
    // The body's state is stopped when the overlay closes.
    connect(overlay, &ModalOverlay::closed, body, [body] { body->state().stop(); });
    // m_popup is a QPointer, so popup() returns null once the body is destroyed.
    m_popup = body;
}

QPainterPath ImageTextDetailView::shape() const
{
    QPainterPath box;
    box.addRoundedRect(boxRect(), kCardRadius, kCardRadius);
    return box;
}

void ImageTextDetailView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A cover fills the card, so the background colour is painted only without one.
    if (hasCover())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape(), argbColor(m_component->backgroundColor));
    painter->restore();
}

} // namespace orv
