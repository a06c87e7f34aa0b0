#pragma once

#include "core/ui/app_icons.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

#include <QFont>
#include <QLinearGradient>

#include <chrono>

namespace orv {

struct ComponentBuildContext;

// The child unchanged unless the view is interactive, the action does something and a
// callback is given; then the child inside a tap area that calls the callback with the
// action on each tap.
ComponentViewPtr wrapComponentAction(const ButtonActionModel &action, ComponentViewPtr child,
                                     bool interactive, const ComponentActionCallback &onAction);

// A stored gradient over a box: the alignment coordinates -1..1 span the box, the colours
// are spread evenly from begin to end.
QLinearGradient alignedLinearGradient(const GradientModel &gradient, const QRectF &box);

// A stored weight as one of the nine standard weights: clamped to 100..900 and rounded
// to the nearest hundred, halves up (149 -> 100, 150 -> 200).
QFont::Weight componentFontWeight(std::int64_t value);

// "D天 H时 M分 S秒", cut after the unit of the precision. Days truncate towards zero;
// hours, minutes and seconds are brought into their ranges by a non-negative modulo.
QString formatPrecisionDuration(std::chrono::microseconds duration, TimeDisplayPrecision precision);

// The icon of a component type in layer lists and page thumbnails.
AppIconGlyph componentTypeIcon(ComponentType type);

// The image view of a source: the "请选择图片" placeholder for a blank source, else a view
// that loads the network address or stored file, draws it with the fit and clips it
// (and its loading or failure view) to the corner radius.
ComponentViewPtr buildConfiguredImage(const ComponentBuildContext &context, double radius,
                                      ComponentFit fit, const QString &source);

// Draws the source part of the image (null: all of it) to the target. Where the painter
// only moves and the target is the part's own pixel size within a pixel, the part is copied
// at the nearest device pixel instead of sampled: as sharp, and a fraction of the cost.
void drawImageSnapped(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source = {});

} // namespace orv
