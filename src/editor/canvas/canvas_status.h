#pragma once

#include <QFrame>
#include <QToolButton>

#include <functional>

class QLabel;

namespace orv {

enum class AppIconGlyph : char16_t;

// A compact icon button of the canvas (18-pixel icon, at least 28 by 28).
class ZoomButton : public QToolButton
{
    Q_OBJECT
public:
    ZoomButton(const QString &tooltip, AppIconGlyph icon, std::function<void()> onClick, QWidget *parent = nullptr);
};

// The status line at the canvas's bottom left: the design size and the zoom, then the
// zoom-out and zoom-in buttons.
class CanvasStatus : public QFrame
{
    Q_OBJECT
public:
    CanvasStatus(std::function<void()> zoomIn, std::function<void()> zoomOut, QWidget *parent = nullptr);

    void setStatus(const QSizeF &designSize, double zoom);
    QString text() const;
    static QString describe(const QSizeF &designSize, double zoom);

    ZoomButton *zoomInButton() const { return m_zoomIn; }
    ZoomButton *zoomOutButton() const { return m_zoomOut; }

private:
    QLabel *m_label = nullptr;
    ZoomButton *m_zoomIn = nullptr;
    ZoomButton *m_zoomOut = nullptr;
};

} // namespace orv
