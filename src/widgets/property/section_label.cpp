/*
 * Styles a label as a section heading by setting its font, grey colour and bottom margin once, at
 * construction.
 */
#include "widgets/property/section_label.h"

namespace orv {

SectionLabel::SectionLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    setFont(font);
    setStyleSheet(QStringLiteral("QLabel { color: #9E9E9E; }"));
    setContentsMargins(0, 0, 0, 8);
}

} // namespace orv
