/*
 * Shows a picture with tappable hotspot markers placed at fractional coordinates. When the view is
 * interactive, a tap runs the hotspot's action or opens a dialog with its detail. HotspotMapView
 * builds the base image, or a placeholder and no markers when the source is blank, plus one
 * HotspotMarker per hotspot. resized() positions the markers through the static touchArea, which
 * must keep the same clamp and size formula as the marker's constructor. Each marker's tap area
 * forwards to the marker's tapped signal and then to handleTap. In the editor, markers and their
 * children accept no mouse buttons.
 */
#include "widgets/component_system/views/hotspot/hotspot_map_view.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "models/components/hotspot_map_component.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/text_style.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr double kLabelGap = 2;
constexpr double kLabelMaxWidth = 88;
constexpr double kLabelPaddingX = 6;
constexpr double kLabelHeight = 18;
constexpr double kBorder = 2;
constexpr double kShadowBlur = 6;

QFont labelFont()
{
    return componentFont(QString(), 11, QFont::Normal);
}

// The dialog of a hotspot's detail: its label as the title, the text scrolling below and
// one "关闭" action.
ModalOverlay *openDetailDialog(QWidget *window, const QString &title, const QString &detail)
{
    // The card below becomes the overlay's content, and the close button's click closes the
    // overlay.
    auto *overlay = new ModalOverlay(window, QColor::fromRgba(ModalOverlay::kDimmedBarrier), true);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("hotspotDetailCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#hotspotDetailCard{background:white;border-radius:16px}"
                                       "#hotspotDetailCard QLabel{color:#1F2937;background:transparent}"
                                       "#hotspotDetailCard QScrollArea, #hotspotDetailText{background:white}"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 12);
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("hotspotDetailTitle"));
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size:20px;font-weight:600"));
    column->addWidget(heading);
    auto *text = new QLabel(detail);
    text->setObjectName(QStringLiteral("hotspotDetailText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setStyleSheet(QStringLiteral("font-size:15px"));
    auto *scroll = new QScrollArea;
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("hotspotDetailClose"));
    close->setStyleSheet(QStringLiteral("QPushButton{color:#2E7CF6;border:none;padding:8px 16px;font-size:15px}"));
    QObject::connect(close, &QPushButton::clicked, overlay, &ModalOverlay::closeOverlay);
    actions->addWidget(close);
    column->addLayout(actions);
    overlay->setContent(card);
    // The card is at most 520 wide and 90% of the area. The text width leaves room for the card's
    // 24 + 24 side margins plus 4. The height follows the wrapped text but is capped at 80% of the
    // area. For example, an 800×600 area and text 200 high give 520×330 at (140, 135).
    const auto place = [overlay, card, text](const QSize &area) {
        const int width = std::min(520, int(area.width() * 0.9));
        text->setFixedWidth(std::max(1, width - 48 - 4));
        const int wanted = 20 + 40 + text->heightForWidth(text->width()) + 70;
        const int height = std::min(wanted, int(area.height() * 0.8));
        overlay->setContentRect(QRect((area.width() - width) / 2, (area.height() - height) / 2, width, height));
        Q_UNUSED(card);
    };
    place(overlay->size());
    // Placing again on every layoutChanged keeps the card centred and sized as the window changes.
    QObject::connect(overlay, &ModalOverlay::layoutChanged, overlay, place);
    return overlay;
}

} // namespace

HotspotMarker::HotspotMarker(HotspotModel hotspot, double size, bool showLabel)
    : m_hotspot(std::move(hotspot)), m_size(std::clamp(size, 8.0, 60.0)),
      m_showLabel(showLabel && !m_hotspot.label.trimmed().isEmpty())
{
    // The item is 48 wider and 24 taller than the circle to leave room for the label; size 30
    // gives 78×54.
    setSize(QSizeF(48 + m_size, 24 + m_size));
    // The tap area fills the whole item, label space included.
    auto *tap = static_cast<ComponentTapArea *>(addFillingChild(std::make_unique<ComponentTapArea>()));
    connect(tap, &ComponentTapArea::tapped, this, &HotspotMarker::tapped);
}

QRectF HotspotMarker::touchArea(const HotspotModel &hotspot, double size, const QSizeF &map)
{
    const double s = std::clamp(size, 8.0, 60.0);
    const double x = std::clamp(hotspot.x, 0.0, 1.0) * map.width();
    const double y = std::clamp(hotspot.y, 0.0, 1.0) * map.height();
    // The circle's centre lands on the hotspot point. For example, x 0.5, y 0.25 on a 400×300 map
    // with size 30 give (161, 60, 78, 54), so the circle is centred at (200, 75).
    return {x - (48 + s) / 2, y - s / 2, 48 + s, 24 + s};
}

QRectF HotspotMarker::circleRect() const
{
    return {(size().width() - m_size) / 2, 0, m_size, m_size};
}

QRectF HotspotMarker::labelRect() const
{
    if (!m_showLabel)
        return {};
    const double text = QFontMetricsF(labelFont()).horizontalAdvance(m_hotspot.label);
    // The label width is the smallest of text plus padding, 88 and the item width; longer text is
    // elided in paint.
    const double width = std::min({text + 2 * kLabelPaddingX, kLabelMaxWidth, size().width()});
    return {(size().width() - width) / 2, m_size + kLabelGap, width, kLabelHeight};
}

void HotspotMarker::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    // A soft shadow: black at 35 % fading out over the blur.
    const double outer = m_size / 2 + kShadowBlur;
    // The shadow sits 1 unit below the circle. It stays solid to 80% of the circle's share of the
    // gradient radius, then fades to transparent at the blur's edge.
    QRadialGradient shadow(circle.center() + QPointF(0, 1), outer);
    shadow.setColorAt(m_size / 2 / outer * 0.8, QColor(0, 0, 0, int(255 * 0.35)));
    shadow.setColorAt(1, Qt::transparent);
    painter->setPen(Qt::NoPen);
    painter->setBrush(shadow);
    painter->drawEllipse(circle.center() + QPointF(0, 1), outer, outer);
    painter->setBrush(argbColor(m_hotspot.color));
    painter->setPen(QPen(Qt::white, kBorder));
    // The ellipse is inset by half the pen width so the white border stays inside the circle's
    // rectangle.
    painter->drawEllipse(circle.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2));
    paintAppIcon(*painter, circle, AppIconGlyph::place, iconSize(), Qt::white);
    const QRectF label = labelRect();
    if (!label.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, int(255 * 0.55)));
        painter->drawRoundedRect(label, 4, 4);
        painter->setPen(Qt::white);
        painter->setFont(labelFont());
        const QRectF text = label.adjusted(kLabelPaddingX, 0, -kLabelPaddingX, 0);
        painter->drawText(text, Qt::AlignCenter,
                          QFontMetricsF(labelFont()).elidedText(m_hotspot.label, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

HotspotMapView::HotspotMapView(const ComponentBuildContext &context,
                               std::shared_ptr<const HotspotMapComponent> component, bool interactive,
                               ComponentActionCallback onAction)
    : m_context(context), m_component(std::move(component)), m_interactive(interactive),
      m_onAction(std::move(onAction))
{
    setFlag(ItemClipsChildrenToShape);
    // With a blank source, only the placeholder is built; m_markers stays empty, so resized() has
    // nothing to place.
    if (m_component->source.trimmed().isEmpty()) {
        m_base = addFillingChild(
            std::make_unique<ComponentPlaceholder>(m_context, AppIconGlyph::map, QStringLiteral("请选择底图图片")));
        return;
    }
    m_base = addFillingChild(buildConfiguredImage(m_context, 0, m_component->imageFit, m_component->source));
    for (const HotspotModel &hotspot : m_component->hotspots) {
        auto *marker = new HotspotMarker(hotspot, m_component->hotspotSize, m_component->showLabels);
        marker->setParentItem(this);
        // In the editor the markers take no input, so taps reach the canvas.
        if (!m_interactive)
            marker->setAcceptedMouseButtons(Qt::NoButton);
        // The filling tap area is a child item, so it must also refuse buttons, or it would still
        // take the press.
        for (QGraphicsItem *child : marker->childItems()) {
            if (!m_interactive)
                child->setAcceptedMouseButtons(Qt::NoButton);
        }
        connect(marker, &HotspotMarker::tapped, this, [this, marker] { handleTap(marker->hotspot()); });
        m_markers.append(marker);
    }
}

HotspotMapView::~HotspotMapView() = default;

// Markers are placed only here, so they sit at the origin until the first resize.
void HotspotMapView::resized()
{
    for (HotspotMarker *marker : m_markers)
        marker->setPos(HotspotMarker::touchArea(marker->hotspot(), m_component->hotspotSize, size()).topLeft());
}

void HotspotMapView::handleTap(const HotspotModel &hotspot)
{
    if (!m_interactive)
        return;
    // An action takes precedence over the detail. A hotspot with an action but no callback falls
    // through to its detail.
    if (hotspot.action.type != ButtonActionType::none && m_onAction) {
        m_onAction(hotspot.action);
        return;
    }
    if (hotspot.detail.trimmed().isEmpty())
        return;
    // The dialog opens only when the item lies in a widget window; m_dialog keeps the latest one.
    if (QWidget *window = ModalOverlay::widgetOfItem(this))
        m_dialog = openDetailDialog(window, hotspot.label, hotspot.detail);
}

} // namespace orv
