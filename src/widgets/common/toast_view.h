#pragma once

#include <QWidget>

namespace orv {

// The notice panel of a toast: a dark translucent rounded panel with the message centred in
// white, or in red with a red border for an error. It is its own frameless window that stays
// above every window of the application (dialogs included) and never takes input or focus,
// so touches reach what lies below.
class ToastView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSideMargin = 24;
    static constexpr int kBottomMargin = 48;
    static constexpr int kFontPixelSize = 13;
    static constexpr QRgb kErrorColor = 0xFFFF5252;

    // The host owns the panel; the panel is placed over the host's area.
    ToastView(QString message, bool error, QWidget *host);

    const QString &message() const { return m_message; }
    bool isError() const { return m_error; }

    // Places the panel 24 from the left and right edges and 48 from the bottom of the area
    // (global coordinates), as wide as the space between the margins.
    void placeInside(const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    int heightForTextWidth(int textWidth) const;

    QString m_message;
    bool m_error = false;
};

} // namespace orv
