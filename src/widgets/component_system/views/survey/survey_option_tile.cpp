/*
 * Draws one option row and reacts to taps. The constructor lays out a state icon and the text,
 * then sets the icon through applyLook, which setSelected also calls. paintEvent draws the rounded
 * background and border from the same state. A mark takes priority over selection in both, and a
 * tap counts only when it is released inside the tile while the tile is enabled.
 */
#include "widgets/component_system/views/survey/survey_option_tile.h"

#include "widgets/component_system/views/survey/survey_style.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace orv {

using namespace survey_style;

SurveyOptionTile::SurveyOptionTile(Params params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    m_icon = makeIcon(kRadioOff, QColor(kGrey), 24, this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(makeLabel(m_params.text, m_params.textColor, 17, 400, this), 1);
    // Enabled is set only at construction, so the cursor is chosen once.
    if (m_params.enabled)
        setCursor(Qt::PointingHandCursor);
    applyLook();
}

void SurveyOptionTile::setSelected(bool selected)
{
    // An unchanged selection skips the icon update and the repaint.
    if (selected == m_params.selected)
        return;
    m_params.selected = selected;
    applyLook();
    update();
}

void SurveyOptionTile::applyLook()
{
    AppIconGlyph glyph;
    QColor color;
    if (m_params.mark) {
        color = *m_params.mark;
        // A mark equal to the right-answer colour shows a check; any other mark colour shows a
        // cross.
        glyph = color.rgba() == kRight ? kCheckCircle : kCancel;
    } else if (m_params.selected) {
        color = m_params.accent;
        glyph = m_params.multiple ? kCheckBox : kRadioOn;
    } else {
        color = QColor(0xFFBFC5D0);
        glyph = m_params.multiple ? kCheckBoxBlank : kRadioOff;
    }
    m_icon->setPixmap(appIcon(glyph, color).pixmap(24, 24));
}

void SurveyOptionTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(255, 255, 255, 178);
    QPen pen(QColor(0, 0, 0, 30), 1);
    if (m_params.mark || m_params.selected) {
        const QColor color = m_params.mark ? *m_params.mark : m_params.accent;
        // Marked or selected rows get a faded fill of the colour and a thicker border in it.
        fill = faded(color, 0.12);
        pen = QPen(color, 1.4);
    }
    painter.setPen(pen);
    painter.setBrush(fill);
    // Inset by 0.7 so the 1.4-pixel border stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 10, 10);
}

void SurveyOptionTile::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes back here (a disabled tile lets it pass).
    event->setAccepted(m_params.enabled);
}

void SurveyOptionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile cancels the tap.
    if (m_params.enabled && m_params.onTap && rect().contains(event->position().toPoint()))
        m_params.onTap();
}

} // namespace orv
