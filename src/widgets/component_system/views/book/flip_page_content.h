#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/book/flip_item.h"

#include <QImage>

namespace orv {

struct ComponentBuildContext;
class ConfiguredImageView;

// The content of one book page: an image through the shared image loader, a failure notice
// for a PDF that could not be opened, or a PDF page rendered off the UI thread at the size
// of its box (aspect kept, at most 300 dpi) the first time it is drawn and again when the
// box changes; white until the picture is ready, then placed by the fit.
class FlipPageContent : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kMaxDpi = 300;

    FlipPageContent(const ComponentBuildContext &context, FlipItem item, ComponentFit fit);
    ~FlipPageContent() override;

    static QString failedText();

    const FlipItem &item() const { return m_item; }
    // Renders asked of the backend so far, and the picture shown (null until ready).
    int renderRequests() const { return m_requests; }
    const QImage &rendered() const { return m_rendered; }

    // The pixel size of a page of `points` fitted into `box` at `deviceScale`, capped at 300 dpi.
    static QSize renderPixels(const QSizeF &points, const QSizeF &box, double deviceScale);

    // Draws only this part of the box (item units; null: all of it) without a clip: a page
    // larger than the half of the book it is seen through.
    void setShownPart(const QRectF &part);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    // What the page shows changed (its picture came in or failed): for a parent that draws
    // the page itself.
    void changed();

protected:
    void resized() override;

private:
    void requestRender(double deviceScale);
    static void paintFailed(QPainter &painter, const QRectF &box);
    double deviceScale() const;

    FlipItem m_item;
    ComponentFit m_fit;
    PdfBookBackend *m_pdf = nullptr;
    ConfiguredImageView *m_image = nullptr;
    QRectF m_shownPart;
    QImage m_rendered;
    QSizeF m_renderedBox; // the box the picture was fitted to
    QSize m_requested;
    int m_requests = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace orv
