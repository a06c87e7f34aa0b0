#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/detail/detail_popup_body.h"

#include <QPointer>

namespace orv {

struct ImageTextDetailComponent;

// The card of an image-text detail component: the cover under a darkening gradient, or the
// background colour with an article icon; the title, "请添加图文内容" when there is nothing
// to show, and a pill with the button text. Interactive, a tap anywhere on it opens the
// article in a popup over the window (ratio of the window's size, at least 320 x 280), which
// keeps the component as it was at the tap.
class ImageTextDetailView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kMinPopupWidth = 320;
    static constexpr double kMinPopupHeight = 280;

    ImageTextDetailView(const ComponentBuildContext &context, std::shared_ptr<const ImageTextDetailComponent> component,
                        bool interactive);
    ~ImageTextDetailView() override;

    const ImageTextDetailComponent &component() const { return *m_component; }
    bool interactive() const { return m_interactive; }
    bool hasCover() const;
    bool isEmpty() const;
    // The texts the card shows, top to bottom.
    QStringList shownTexts() const;
    // The open popup, or null.
    DetailPopupBody *popup() const { return m_popup; }

    // Opens the popup over the window showing the card (nothing while it is shown nowhere).
    void openDetail();
    // The popup's size in a window of the given logical size.
    static QSizeF popupSize(double widthRatio, double heightRatio, const QSizeF &window);

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    ComponentBuildContext m_context;
    std::shared_ptr<const ImageTextDetailComponent> m_component;
    bool m_interactive;
    ComponentView *m_cover = nullptr;
    ComponentView *m_front = nullptr;
    QPointer<DetailPopupBody> m_popup;
};

} // namespace orv
