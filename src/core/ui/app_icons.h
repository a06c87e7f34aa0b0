#pragma once

#include <QColor>

class QIcon;
class QPainter;
class QRectF;

namespace orv {

// The glyphs of the application's icon set (the Material Icons font), by code point.
enum class AppIconGlyph : char16_t {
    accessTime = 0xe192,
    add = 0xe145,
    article = 0xef42,
    audiotrack = 0xe3a1,
    autoAwesome = 0xe65f,
    barChart = 0xe26b,
    brokenImage = 0xe3ad,
    business = 0xe0af,
    calendarMonth = 0xebcc,
    checkCircle = 0xe86c,
    chevronLeft = 0xe5cb,
    chevronRight = 0xe5cc,
    cleaningServices = 0xf0ff,
    close = 0xe5cd,
    cloudOff = 0xe2c1,
    desktopWindows = 0xe30c,
    draw = 0xe746,
    equalizer = 0xe01d,
    errorOutline = 0xe001,
    event = 0xe878,
    eventAvailable = 0xe614,
    eventNote = 0xe616,
    expandMore = 0xe5cf,
    extension = 0xe87b,
    extensionOff = 0xe4f5,
    fitScreen = 0xea10,
    firstPage = 0xe5dc,
    gridOff = 0xe3eb,
    gridOn = 0xe3ec,
    groups = 0xf233,
    hourglassEmpty = 0xe88b,
    image = 0xe3f4,
    liveTv = 0xe639,
    locationOn = 0xe0c8,
    lock = 0xe897,
    lockOpen = 0xe898,
    logout = 0xe9ba,
    map = 0xe55b,
    meetingRoom = 0xeb4f,
    menuBook = 0xea19,
    movieFilter = 0xe43a,
    musicNote = 0xe405,
    musicOff = 0xe440,
    notes = 0xe26c,
    openInFull = 0xf1ce,
    pause = 0xe034,
    person = 0xe7fd,
    phone = 0xe0cd,
    phoneAndroid = 0xe324,
    photoLibrary = 0xe413,
    pictureAsPdf = 0xe415,
    place = 0xe55f,
    playArrow = 0xe037,
    playCircle = 0xe038,
    qrCode = 0xef6b,
    quiz = 0xf04c,
    redo = 0xe15a,
    refresh = 0xe5d5,
    save = 0xe161,
    remove = 0xe15b,
    schedule = 0xe8b5,
    settings = 0xe8b8,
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
    tune = 0xe429,
    undo = 0xe166,
    videocam = 0xe04b,
    videoCollection = 0xe04a,
    viewCarousel = 0xe8eb,
    visibility = 0xe8f4,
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
