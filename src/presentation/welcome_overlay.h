#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace orv {

// The welcome card of a new, empty program, laid over its page: a touch icon, the title
// "欢迎使用KestrumOrvanta系统" and the button "进入编辑页面", on a rounded translucent
// dark card. Only the card takes input; the page around it stays usable.
class WelcomeOverlay : public QWidget
{
    Q_OBJECT
public:
    // The card is drawn at this multiple of its natural size, unless the area is smaller.
    static constexpr double kScale = 2.5;

    WelcomeOverlay(std::function<void()> onEnterEditor, QWidget *parent = nullptr);

    // Sizes the card to kScale, or less so that it fits the area, and centres it there.
    void placeIn(const QRect &area);
    double scale() const { return m_scale; }

    QLabel *titleLabel() const { return m_title; }
    QPushButton *enterButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyScale(double scale);

    std::function<void()> m_onEnterEditor;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_button = nullptr;
    double m_scale = 0;
};

} // namespace orv
