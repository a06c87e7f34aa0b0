#pragma once

#include "models/enums/model_enums.h"
#include "models/page_model.h"

#include <QPixmap>
#include <QSizeF>

class QPainter;

namespace orv {

struct ComponentBuildContext;

// The miniature of a page in the page strip: the background and every visible component
// in ascending zIndex, texts as one line of text and other types as a tinted box with the
// type's icon, all scaled to fit the thumbnail box.
class PageThumbnail
{
public:
    // The tint of a component type's box.
    static quint32 typeColor(ComponentType type);
    // The pixel size a text of `fontSize` is drawn at: scaled, never below 8.
    static double fontPixelSize(double fontSize, double scale);

    // Paints into `box` (the thumbnail box of the thumbnail size).
    static void paint(QPainter &painter, const QRectF &box, const PageModel &page, const QSizeF &designSize,
                      DesignOrientation orientation, const ComponentBuildContext *context);
    // The same as a picture of the box's size at the device pixel ratio.
    static QPixmap render(const QSize &size, qreal devicePixelRatio, const PageModel &page,
                          const QSizeF &designSize, DesignOrientation orientation,
                          const ComponentBuildContext *context);
};

} // namespace orv
