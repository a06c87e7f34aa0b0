#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

#include <QStringList>

namespace orv {

struct DetailBlock;
struct ImageTextDetailComponent;
class DetailTextItem;

// The view of one content block of a detail article. The article gives it its width and
// asks for the height that goes with it.
class DetailBlockView : public ComponentView
{
    Q_OBJECT
public:
    explicit DetailBlockView(DetailBlockType type) : m_type(type) {}

    DetailBlockType blockType() const { return m_type; }
    virtual double heightForWidth(double width) const = 0;

private:
    DetailBlockType m_type;
};

using DetailBlockViewPtr = std::unique_ptr<DetailBlockView>;

// The view of a block of the component; button blocks hand their action to onAction.
DetailBlockViewPtr buildDetailBlockView(const ComponentBuildContext &context, const DetailBlock &block,
                                        const ImageTextDetailComponent &component,
                                        const ComponentActionCallback &onAction);

// The styles a block's text is drawn with.
double detailTitleFontSize(const DetailBlock &block);
double detailTextFontSize(const DetailBlock &block);
QColor detailTextColor(const DetailBlock &block, const ImageTextDetailComponent &component);
Qt::Alignment detailLineAlignment(DetailTextAlign align);

// A paragraph of text (title and text blocks).
class DetailParagraphBlock : public DetailBlockView
{
    Q_OBJECT
public:
    DetailParagraphBlock(DetailBlockType type, std::unique_ptr<DetailTextItem> text);
    DetailTextItem *text() const { return m_text; }
    double heightForWidth(double width) const override;

private:
    DetailTextItem *m_text;
};

// A picture across the width at its aspect ratio that opens the gallery when tapped, with
// an optional caption below.
class DetailImageBlock : public DetailBlockView
{
    Q_OBJECT
public:
    DetailImageBlock(const ComponentBuildContext &context, const DetailBlock &block);
    const QString &source() const { return m_source; }
    ComponentView *picture() const { return m_picture; }
    DetailTextItem *caption() const { return m_caption; }
    double heightForWidth(double width) const override;

protected:
    void resized() override;

private:
    QString m_source;
    double m_aspect;
    ComponentView *m_picture = nullptr;
    DetailTextItem *m_caption = nullptr;
};

// Square tiles in two columns (one where two would be narrower than 80), each opening the
// gallery of all tiles at itself.
class DetailPictureGrid : public DetailBlockView
{
    Q_OBJECT
public:
    static constexpr double kSpacing = 8;
    static constexpr double kMinTile = 80;

    DetailPictureGrid(const ComponentBuildContext &context, const DetailBlock &block);
    const QStringList &sources() const { return m_sources; }
    QList<ComponentView *> tiles() const { return m_tiles; }
    // The tile side at an available width (the full width for one column).
    static double tileSide(double width);
    double heightForWidth(double width) const override;

protected:
    void resized() override;

private:
    QStringList m_sources;
    double m_aspect;
    QList<ComponentView *> m_tiles;
    ComponentView *m_placeholder = nullptr;
};

// A picture and a text side by side in equal halves.
class DetailImageTextBlock : public DetailBlockView
{
    Q_OBJECT
public:
    static constexpr double kGap = 12;

    DetailImageTextBlock(const ComponentBuildContext &context, const DetailBlock &block,
                         const ImageTextDetailComponent &component);
    ComponentView *picture() const { return m_picture; }
    DetailTextItem *text() const { return m_text; }
    double heightForWidth(double width) const override;

protected:
    void resized() override;

private:
    double m_aspect;
    bool m_imageLeft;
    ComponentView *m_picture = nullptr;
    DetailTextItem *m_text = nullptr;
};

// A 2-pixel bar with space above and below, or an empty space.
class DetailRuleBlock : public DetailBlockView
{
    Q_OBJECT
public:
    static constexpr double kDividerSpace = 8;

    DetailRuleBlock(DetailBlockType type, QColor color, double height);
    QColor color() const { return m_color; }
    double heightForWidth(double width) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QColor m_color;
    double m_height;
};

// A centred filled button with a touch icon and its label; enabled when its action does
// something.
class DetailButtonBlock : public DetailBlockView
{
    Q_OBJECT
public:
    DetailButtonBlock(const DetailBlock &block, QColor accent, ComponentActionCallback onAction);
    const QString &label() const { return m_label; }
    bool isEnabled() const { return m_enabled; }
    QRectF buttonRect() const;
    // What a press does: hands the action on when enabled.
    void press();
    double heightForWidth(double width) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    QString m_label;
    bool m_enabled;
    QColor m_accent;
    ButtonActionModel m_action;
    ComponentActionCallback m_onAction;
    ComponentView *m_tapArea = nullptr;
};

} // namespace orv
