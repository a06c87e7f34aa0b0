#pragma once

class QImage;

namespace orv {

// Blurs an image in place with a Gaussian of the given standard deviation in pixels
// (approximated by three box blurs); the image becomes premultiplied ARGB32.
void gaussianBlur(QImage &image, double sigma);

// The standard deviation of a shadow's blur radius, as design tools define it.
double blurSigmaForRadius(double radius);

} // namespace orv
