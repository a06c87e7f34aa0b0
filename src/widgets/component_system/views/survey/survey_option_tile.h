#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace orv {

// One option of a choice question: a rounded row with a state icon and the option text.
// Marked (after the answer was revealed) it shows the mark colour, selected the accent
// colour, otherwise a plain white row. A tap calls onTap only while it is enabled.
class SurveyOptionTile : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString text;
        bool selected = false;
        bool enabled = true;
        bool multiple = false;
        QColor accent;
        QColor textColor;
        std::optional<QColor> mark;
        std::function<void()> onTap;
    };

    explicit SurveyOptionTile(Params params, QWidget *parent = nullptr);

    const QString &text() const { return m_params.text; }
    bool isSelected() const { return m_params.selected; }
    bool isTapEnabled() const { return m_params.enabled; }
    const std::optional<QColor> &mark() const { return m_params.mark; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook();

    Params m_params;
    QLabel *m_icon = nullptr;
};

} // namespace orv
