/*
 * Turns each article block into a sized graphics view and lays out its parts. buildDetailBlockView
 * picks a view class by block type, using fallbacks for font size, colour and alignment. Each view
 * reports heightForWidth, and resized places its children to match that height, so the article can
 * size a block before placing it. Pictures with a source get tap areas that open a gallery; an
 * enabled button reports its action through the callback when tapped.
 */
#include "widgets/component_system/views/detail/detail_block_view.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "models/components/image_text_detail_component.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/detail/detail_gallery.h"
#include "widgets/component_system/views/detail/detail_text_item.h"
#include "widgets/component_system/views/detail/detail_video_block.h"
#include "widgets/component_system/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orv {

namespace {

constexpr double kCaptionGap = 8;
constexpr double kButtonHeight = 48;
constexpr double kButtonPaddingX = 24;
constexpr double kButtonIcon = 20;
constexpr double kButtonIconGap = 8;
const QColor kCaptionGrey(0xFF757575);

QFont buttonFont()
{
    return componentFont(QString(), 15, QFont::DemiBold);
}

// A tap area over a picture (following its size) that opens the gallery of the sources at
// index.
void addGalleryTap(ComponentView *picture, const ComponentBuildContext &context, QStringList sources, int index)
{
    // Each tap area copies the source list, so every picture opens the same gallery at its own
    // index.
    auto *tap = static_cast<ComponentTapArea *>(picture->addFillingChild(std::make_unique<ComponentTapArea>()));
    QObject::connect(tap, &ComponentTapArea::tapped, tap, [tap, context, sources = std::move(sources), index] {
        showDetailGallery(context, ModalOverlay::widgetOfItem(tap), sources, index);
    });
}

std::unique_ptr<DetailTextItem> plainTextItem(const QString &text, const DetailTextStyle &style,
                                              Qt::Alignment alignment, double lineHeight)
{
    QList<DetailTextRun> runs;
    // Empty text gives an item with no runs instead of one empty run.
    if (!text.isEmpty())
        runs.append({text, style});
    return std::make_unique<DetailTextItem>(std::move(runs), alignment, lineHeight);
}

} // namespace

double detailTitleFontSize(const DetailBlock &block)
{
    if (block.fontSize > 0)
        return block.fontSize;
    // A positive size overrides; otherwise level 1 gives 26, level 2 gives 21 and any other level
    // gives 17.
    return block.level == 1 ? 26 : block.level == 2 ? 21 : 17;
}

double detailTextFontSize(const DetailBlock &block)
{
    // Zero or a negative size falls back to 15.
    return block.fontSize > 0 ? block.fontSize : 15;
}

QColor detailTextColor(const DetailBlock &block, const ImageTextDetailComponent &component)
{
    // A block colour of 0 counts as unset and falls back to the component's text colour.
    return argbColor(block.fontColor != 0 ? block.fontColor : component.textColor);
}

Qt::Alignment detailLineAlignment(DetailTextAlign align)
{
    switch (align) {
    case DetailTextAlign::center: return Qt::AlignHCenter;
    case DetailTextAlign::right: return Qt::AlignRight;
    case DetailTextAlign::justify: return Qt::AlignJustify;
    // Left, and any value outside the listed ones, fall through to left alignment.
    case DetailTextAlign::left: break;
    }
    return Qt::AlignLeft;
}

DetailBlockViewPtr buildDetailBlockView(const ComponentBuildContext &context, const DetailBlock &block,
                                        const ImageTextDetailComponent &component,
                                        const ComponentActionCallback &onAction)
{
    const QColor color = detailTextColor(block, component);
    switch (block.type) {
    case DetailBlockType::title: {
        // Titles are always bold at weight 700 and ignore the block's bold, italic and underline
        // flags; their content is plain, not parsed for spans.
        DetailTextStyle style{.fontSize = detailTitleFontSize(block), .weight = 700, .color = color};
        return std::make_unique<DetailParagraphBlock>(
            block.type, plainTextItem(block.content, style, detailLineAlignment(block.align), 1.35));
    }
    case DetailBlockType::text: {
        DetailTextStyle style{.fontSize = detailTextFontSize(block),
                              .weight = block.bold ? 600 : 400,
                              .italic = block.italic,
                              .underline = block.underline,
                              .color = color};
        // Body text is parsed into rich spans and uses the block's own line height.
        return std::make_unique<DetailParagraphBlock>(
            block.type, std::make_unique<DetailTextItem>(buildDetailRichSpans(block.content, style),
                                                         detailLineAlignment(block.align), block.lineHeight));
    }
    case DetailBlockType::image: return std::make_unique<DetailImageBlock>(context, block);
    case DetailBlockType::images: return std::make_unique<DetailPictureGrid>(context, block);
    case DetailBlockType::imageText: return std::make_unique<DetailImageTextBlock>(context, block, component);
    case DetailBlockType::video:
        return std::make_unique<DetailVideoBlock>(context, block.content, block.radius,
                                                  argbColor(component.accentColor));
    case DetailBlockType::divider: {
        // A divider colour of 0 falls back to grey at 0.55 alpha; the height is the 2-unit bar
        // plus the divider space above and below it.
        const QColor bar = block.dividerColor != 0 ? argbColor(block.dividerColor)
                                                   : withAlpha(QColor(0xFF9E9E9E), 0.55);
        return std::make_unique<DetailRuleBlock>(block.type, bar, 2 + 2 * DetailRuleBlock::kDividerSpace);
    }
    case DetailBlockType::spacer:
        // A spacer is the same class with a transparent colour, so it takes up its height but
        // draws nothing.
        return std::make_unique<DetailRuleBlock>(block.type, Qt::transparent, block.spaceHeight);
    case DetailBlockType::button:
        return std::make_unique<DetailButtonBlock>(block, argbColor(component.accentColor), onAction);
    }
    // Any unlisted type still yields a view: an empty spacer of height 0.
    return std::make_unique<DetailRuleBlock>(DetailBlockType::spacer, Qt::transparent, 0);
}

DetailParagraphBlock::DetailParagraphBlock(DetailBlockType type, std::unique_ptr<DetailTextItem> text)
    : DetailBlockView(type)
{
    // Being a filling child, the text follows the block's size.
    m_text = static_cast<DetailTextItem *>(addFillingChild(std::move(text)));
}

double DetailParagraphBlock::heightForWidth(double width) const
{
    return m_text->heightForWidth(width);
}

DetailImageBlock::DetailImageBlock(const ComponentBuildContext &context, const DetailBlock &block)
    : DetailBlockView(DetailBlockType::image), m_aspect(block.aspectRatio)
{
    // The image source wins; the content is used when the source is blank.
    m_source = block.imageSource.trimmed().isEmpty() ? block.content.trimmed() : block.imageSource.trimmed();
    m_picture = buildConfiguredImage(context, block.radius, block.fit, m_source).release();
    m_picture->setParentItem(this);
    // Only a picture with a source can be tapped, and it opens a gallery of one.
    if (!m_source.isEmpty())
        addGalleryTap(m_picture, context, {m_source}, 0);
    const QString caption = block.caption.trimmed();
    if (!caption.isEmpty()) {
        DetailTextStyle style{.fontSize = 12, .color = kCaptionGrey};
        // Captions are 12-point, grey and centred, and sit below the picture.
        m_caption = plainTextItem(block.caption, style, Qt::AlignHCenter, 1.4).release();
        m_caption->setParentItem(this);
    }
}

double DetailImageBlock::heightForWidth(double width) const
{
    // Example: width 320 with aspect 1.6 gives a 200-high picture, plus 8 and the caption's height
    // if there is a caption.
    const double picture = width / m_aspect;
    return m_caption ? picture + kCaptionGap + m_caption->heightForWidth(width) : picture;
}

void DetailImageBlock::resized()
{
    const double width = size().width();
    // These sizes repeat the arithmetic of heightForWidth, so the block fills exactly the height
    // it reported.
    m_picture->setSize(QSizeF(width, width / m_aspect));
    if (m_caption) {
        m_caption->setPos(0, width / m_aspect + kCaptionGap);
        m_caption->setSize(QSizeF(width, m_caption->heightForWidth(width)));
    }
}

DetailPictureGrid::DetailPictureGrid(const ComponentBuildContext &context, const DetailBlock &block)
    : DetailBlockView(DetailBlockType::images), m_aspect(block.aspectRatio)
{
    // Blank sources are dropped and the rest trimmed; tile indices follow this filtered list, so
    // gallery indices match the tiles.
    for (const QString &source : block.images) {
        if (!source.trimmed().isEmpty())
            m_sources.append(source.trimmed());
    }
    if (m_sources.isEmpty()) {
        // With no sources, one empty image fills the block, and heightForWidth sizes it by the
        // aspect ratio.
        m_placeholder = addFillingChild(buildConfiguredImage(context, 0, block.fit, QString()));
        return;
    }
    for (int i = 0; i < m_sources.size(); ++i) {
        ComponentView *tile = buildConfiguredImage(context, block.radius, block.fit, m_sources.at(i)).release();
        tile->setParentItem(this);
        addGalleryTap(tile, context, m_sources, i);
        m_tiles.append(tile);
    }
}

double DetailPictureGrid::tileSide(double width)
{
    const double half = (width - kSpacing) / 2;
    // Two columns are used while half the width (after the spacing) is at least kMinTile; below
    // that a single column takes the full width.
    return half >= kMinTile ? half : width;
}

double DetailPictureGrid::heightForWidth(double width) const
{
    if (m_sources.isEmpty())
        return width / m_aspect;
    const double side = tileSide(width);
    // Columns are found by comparing the side with the width, the same test resized uses.
    const int columns = side < width ? 2 : 1;
    // Rows round up: 5 sources in 2 columns give 3 rows, so the height is 3 sides plus 2 spacings.
    const int rows = int((m_sources.size() + columns - 1) / columns);
    return rows * side + (rows - 1) * kSpacing;
}

void DetailPictureGrid::resized()
{
    const double width = size().width();
    const double side = tileSide(width);
    const int columns = side < width ? 2 : 1;
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Tiles fill row by row: index 3 in 2 columns goes to column 1, row 1.
        m_tiles.at(i)->setPos((i % columns) * (side + kSpacing), (i / columns) * (side + kSpacing));
        m_tiles.at(i)->setSize(QSizeF(side, side));
    }
}

DetailImageTextBlock::DetailImageTextBlock(const ComponentBuildContext &context, const DetailBlock &block,
                                           const ImageTextDetailComponent &component)
    : DetailBlockView(DetailBlockType::imageText), m_aspect(block.aspectRatio),
      m_imageLeft(block.layout == DetailImageLayout::imageLeft)
{
    m_picture = buildConfiguredImage(context, block.radius, block.fit, block.imageSource).release();
    m_picture->setParentItem(this);
    DetailTextStyle style{.fontSize = 14, .color = detailTextColor(block, component)};
    m_text = plainTextItem(block.content, style, detailLineAlignment(block.align), block.lineHeight).release();
    m_text->setParentItem(this);
}

double DetailImageTextBlock::heightForWidth(double width) const
{
    // Each side gets half of what remains after the gap, floored at 0; the block is as tall as the
    // taller of the picture and the text.
    const double half = std::max(0.0, (width - kGap) / 2);
    return std::max(half / m_aspect, m_text->heightForWidth(half));
}

void DetailImageTextBlock::resized()
{
    const double half = std::max(0.0, (size().width() - kGap) / 2);
    // The picture and the text swap halves depending on the layout.
    m_picture->setPos(m_imageLeft ? 0 : half + kGap, 0);
    m_picture->setSize(QSizeF(half, half / m_aspect));
    m_text->setPos(m_imageLeft ? half + kGap : 0, 0);
    m_text->setSize(QSizeF(half, m_text->heightForWidth(half)));
}

DetailRuleBlock::DetailRuleBlock(DetailBlockType type, QColor color, double height)
    : DetailBlockView(type), m_color(color), m_height(height)
{
}

double DetailRuleBlock::heightForWidth(double) const
{
    return m_height;
}

void DetailRuleBlock::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Only a divider paints: a 2-high bar at kDividerSpace from the top, which centres it in its
    // height.
    if (blockType() == DetailBlockType::divider)
        painter->fillRect(QRectF(0, kDividerSpace, size().width(), 2), m_color);
}

DetailButtonBlock::DetailButtonBlock(const DetailBlock &block, QColor accent, ComponentActionCallback onAction)
    : DetailBlockView(DetailBlockType::button),
      m_label(block.content.trimmed().isEmpty() ? QStringLiteral("点击跳转") : block.content),
      m_enabled(block.action.type != ButtonActionType::none), m_accent(accent), m_action(block.action),
      m_onAction(std::move(onAction))
{
    // A tap area exists only for an enabled button, so a disabled one takes no taps.
    if (m_enabled) {
        auto *tap = new ComponentTapArea(this);
        m_tapArea = tap;
        connect(tap, &ComponentTapArea::tapped, this, [this] { press(); });
    }
}

QRectF DetailButtonBlock::buttonRect() const
{
    const double text = QFontMetricsF(buttonFont()).horizontalAdvance(m_label);
    // The pill fits its padding, icon, gap and text, capped at the block's width, and is centred
    // horizontally at the top.
    const double width = std::min(size().width(), 2 * kButtonPaddingX + kButtonIcon + kButtonIconGap + text);
    return QRectF((size().width() - width) / 2, 0, width, kButtonHeight);
}

void DetailButtonBlock::press()
{
    // The enabled check and the callback check both guard this, so an empty callback is skipped.
    if (m_enabled && m_onAction)
        m_onAction(m_action);
}

void DetailButtonBlock::resized()
{
    // The tap area covers only the pill, placed again on each resize because centring depends on
    // the width.
    if (m_tapArea) {
        const QRectF box = buttonRect();
        m_tapArea->setPos(box.topLeft());
        m_tapArea->setSize(box.size());
    }
}

double DetailButtonBlock::heightForWidth(double) const
{
    // The height stays fixed at any width; a label too long for the width is elided when painted.
    return kButtonHeight;
}

void DetailButtonBlock::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = buttonRect();
    // Disabled: the usual faded look of a button that cannot be pressed.
    const QColor fill = m_enabled ? m_accent : QColor::fromRgba(0x1F000000);
    const QColor ink = m_enabled ? QColor(Qt::white) : QColor::fromRgba(0x61000000);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 12, 12);
    // The icon sits at the left of the padded area, and the label takes the rest after the icon
    // gap, elided to fit it.
    const QRectF content = box.adjusted(kButtonPaddingX, 0, -kButtonPaddingX, 0);
    paintAppIcon(*painter, QRectF(content.left(), box.top(), kButtonIcon, box.height()), AppIconGlyph::touchApp,
                 kButtonIcon, ink);
    painter->setPen(ink);
    painter->setFont(buttonFont());
    const QRectF label = content.adjusted(kButtonIcon + kButtonIconGap, 0, 0, 0);
    painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetricsF(buttonFont()).elidedText(m_label, Qt::ElideRight, label.width()));
    painter->restore();
}

} // namespace orv
