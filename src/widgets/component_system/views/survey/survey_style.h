#pragma once

#include "core/ui/app_icons.h"
#include "models/enums/model_enums.h"

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace orv {

// The colours, glyphs and small building blocks that every survey screen shares. Sizes are
// design units: the page scene scales the whole view.
namespace survey_style {

inline constexpr QRgb kRight = 0xFF00C48C;
inline constexpr QRgb kWrong = 0xFFD64545;
inline constexpr QRgb kFail = 0xFFFFA26B;
inline constexpr QRgb kGrey = 0xFF8A94A6;
inline constexpr QRgb kDarkGrey = 0xFF4B5563;

// Glyphs of the icon font that only the survey screens draw.
inline constexpr AppIconGlyph kCheckCircle = AppIconGlyph(0xe86c);
inline constexpr AppIconGlyph kCheckCircleOutline = AppIconGlyph(0xe92d);
inline constexpr AppIconGlyph kCancel = AppIconGlyph(0xe5c9);
inline constexpr AppIconGlyph kHelp = AppIconGlyph(0xe887);
inline constexpr AppIconGlyph kCheckBox = AppIconGlyph(0xe834);
inline constexpr AppIconGlyph kCheckBoxBlank = AppIconGlyph(0xe835);
inline constexpr AppIconGlyph kRadioOn = AppIconGlyph(0xe837);
inline constexpr AppIconGlyph kRadioOff = AppIconGlyph(0xe836);
inline constexpr AppIconGlyph kNumberedList = AppIconGlyph(0xe242);
inline constexpr AppIconGlyph kList = AppIconGlyph(0xe896);
inline constexpr AppIconGlyph kFlag = AppIconGlyph(0xe153);
inline constexpr AppIconGlyph kArrowForward = AppIconGlyph(0xe5c8);
inline constexpr AppIconGlyph kCheck = AppIconGlyph(0xe5ca);
inline constexpr AppIconGlyph kSend = AppIconGlyph(0xe163);
inline constexpr AppIconGlyph kReplay = AppIconGlyph(0xe042);

QColor faded(QColor color, double opacity);
QString cssColor(const QColor &color);

// A label in the colour at the pixel size and weight; wrapping unless oneLine (then cut
// with an ellipsis by the label's own elision).
QLabel *makeLabel(const QString &text, const QColor &color, int pixelSize, int weight = 400,
                  QWidget *parent = nullptr);
QLabel *makeIcon(AppIconGlyph glyph, const QColor &color, int size, QWidget *parent = nullptr);
// A full-width button filled with the colour, white text and icon.
QPushButton *makeFilledButton(AppIconGlyph glyph, const QString &text, const QColor &color,
                              QWidget *parent = nullptr);
// A button outlined in the colour.
QPushButton *makeOutlinedButton(AppIconGlyph glyph, const QString &text, const QColor &color,
                                QWidget *parent = nullptr);
// The small pill naming a question type ("单选", "多选", "判断", "文字").
QLabel *makeTypeBadge(SurveyQuestionType type, const QColor &color, QWidget *parent = nullptr);
QString typeBadgeText(SurveyQuestionType type);

} // namespace survey_style
} // namespace orv
