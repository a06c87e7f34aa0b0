#pragma once

#include <QColor>

class QIcon;
class QPainter;
class QRectF;

namespace orv {

// The glyphs of the application's icon set (the Material Icons font), by code point.
enum class AppIconGlyph : char16_t {
    article = 0xef42,
    audiotrack = 0xe3a1,
    autoAwesome = 0xe65f,
    barChart = 0xe26b,
    brokenImage = 0xe3ad,
    calendarMonth = 0xebcc,
    checkCircle = 0xe86c,
    chevronLeft = 0xe5cb,
    chevronRight = 0xe5cc,
    cleaningServices = 0xf0ff,
    cloudOff = 0xe2c1,
    draw = 0xe746,
    equalizer = 0xe01d,
    errorOutline = 0xe001,
    eventAvailable = 0xe614,
    eventNote = 0xe616,
    expandMore = 0xe5cf,
    extension = 0xe87b,
    extensionOff = 0xe4f5,
    firstPage = 0xe5dc,
    hourglassEmpty = 0xe88b,
    image = 0xe3f4,
    liveTv = 0xe639,
    locationOn = 0xe0c8,
    menuBook = 0xea19,
    movieFilter = 0xe43a,
    musicNote = 0xe405,
    musicOff = 0xe440,
    pause = 0xe034,
    photoLibrary = 0xe413,
    pictureAsPdf = 0xe415,
    playArrow = 0xe037,
    qrCode = 0xef6b,
    quiz = 0xf04c,
    redo = 0xe15a,
    refresh = 0xe5d5,
    schedule = 0xe8b5,
    settingsInputHdmi = 0xe8c2,
    slideshow = 0xe41b,
    smartButton = 0xf1c1,
    speed = 0xe9e4,
    subtitles = 0xe048,
    tableChart = 0xe265,
    textFields = 0xe262,
    timeline = 0xe922,
    timer = 0xe425,
    touchApp = 0xe913,
    undo = 0xe166,
    videoCollection = 0xe04a,
    videocam = 0xe04b,
    viewCarousel = 0xe8eb,
    wallpaper = 0xe1bc,
    web = 0xe051,
};

// Draws the glyph centred in the box at the given pixel size.
void paintAppIcon(QPainter &painter, const QRectF &box, AppIconGlyph glyph, double size,
                  const QColor &color);
// The glyph as an icon for buttons, tiles and lists (drawn in the given colour, or the
// palette's text colour when none is given).
QIcon appIcon(AppIconGlyph glyph, const QColor &color = QColor());

} // namespace orv
