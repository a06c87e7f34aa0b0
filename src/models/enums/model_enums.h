/*
 * Declares the enumerations of the data model through ORV_ENUM. Each enumeration gets a name list
 * whose position equals the value: reading a stored name gives the value at that name's index, and
 * writing a value gives the name at its index. Renaming a value changes what files hold. Inserting
 * or reordering values renumbers every later value, which matters wherever code relies on the
 * numbers or the order.
 */
#pragma once

#include "models/enums/enum_support.h"

// The enumerations of the data model, values in declared order. Stored files hold
// the value names; the declared order matters where a comment says so.
namespace orv {

// unknown is declared first, so a value-initialised ComponentType{} is unknown. Names map to their
// index: for example, enumFromText("pdf", ComponentType::unknown) scans the list and returns value
// 12.
ORV_ENUM(ComponentType, unknown, text, artText, image, button, video, imageCarousel,
         videoCarousel, mixedCarousel, photoWall, pageFlip, webView, pdf, time, marquee,
         countdown, qrCode, countUp, chart, gauge, hotspotMap, tableList, liveStream, audio,
         timeline, svg, rtsp, hdmi, weather, camera, live2d, digitalHuman, map, imageTextDetail,
         signature, survey, videoWall, calendar, dutySchedule, meetingSchedule)
ORV_ENUM(ButtonActionType, none, navigatePage, backHome, backPrevious)
ORV_ENUM(PageBackgroundType, color, image, video, gradient)
ORV_ENUM(ComponentFit, fill, contain, cover, none)
ORV_ENUM(PageTransitionEffect, none, fade, slideLeft, slideRight, slideUp, slideDown, scale,
         rotate)
ORV_ENUM(PageEffectType, none, rain, snow, redPacket, star, confetti)
ORV_ENUM(ComponentAnimationEffect, none, fade, pulse, bounce, shake, slideUp, slideDown, rotate,
         blink)
ORV_ENUM(AppThemePreference, dark, light, system)
ORV_ENUM(IdleReturnTarget, home, screensaver)
ORV_ENUM(MusicPlayMode, loop, shuffle)
ORV_ENUM(FeedbackSoundType, click, pop, ding, tick, chime, whoosh, success)
ORV_ENUM(TextHorizontalAlign, left, center, right, justify)
ORV_ENUM(CarouselTransition, slide, fade, scale, flip, rotate, slideUp, slideDown)
ORV_ENUM(CarouselIndicatorStyle, none, dots, numbers)
ORV_ENUM(PhotoWallEffect, grid, threeD, accordion, flip, book)
ORV_ENUM(DetailBlockType, title, text, image, images, imageText, video, divider, spacer, button)
ORV_ENUM(DetailTextAlign, left, center, right, justify)
ORV_ENUM(DetailImageLayout, imageLeft, imageRight)
ORV_ENUM(SurveyQuestionType, single, multiple, judge, text)
ORV_ENUM(MarqueeDirection, left, right, up, down)
ORV_ENUM(ChartType, bar, line, pie, curve)
ORV_ENUM(ChartLegendPosition, none, top, bottom, left, right)
ORV_ENUM(GaugeStyle, arc, semicircle, ring, linear, digital)
ORV_ENUM(TimeDisplayPrecision, day, hour, minute, second)
ORV_ENUM(MediaSourceType, local, network)
// The material library relies on this order: three image kinds first, then music, video, pdf.
ORV_ENUM(MaterialLibraryType, background, button, image, music, video, pdf)
ORV_ENUM(DesignOrientation, landscape, portrait)

} // namespace orv
