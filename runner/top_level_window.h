#pragma once

#include <QPointer>
#include <QWidget>

namespace orv {

// The runner's top-level window: created hidden at a place and size in logical pixels,
// it keeps one embedded child filling its client area and focused, follows the desktop's
// light or dark theme for its frame, and can end the application when it closes.
//
// Closing the window (close box, close(), destroyWindow()) counts as its destruction:
// onDestroyed runs once and, with exitOnClose, the application's event loop ends with 0.
// create() may be called again afterwards.
class TopLevelWindow : public QWidget
{
    Q_OBJECT

public:
    TopLevelWindow();
    ~TopLevelWindow() override;

    // Origin and size are logical pixels; Qt maps them to the screen's device pixels
    // (the device pixel ratio is the screen's DPI / 96). The window stays hidden.
    // Returns the result of onCreated.
    bool create(const QString &title, QPoint origin, QSize size);
    void destroyWindow();
    bool isCreated() const { return m_created; }

    // Shows the window in its normal state and activates it; returns whether it was
    // visible before.
    bool showWindow();
    // Restores a minimised window, raises and activates it. A hidden window stays hidden.
    void bringToFront();

    QRect clientArea() const { return rect(); }
    void embedChild(QWidget *child);
    QWidget *childContent() const { return m_child; }

    void setExitOnClose(bool exitOnClose) { m_exitOnClose = exitOnClose; }
    bool exitOnClose() const { return m_exitOnClose; }

protected:
    virtual bool onCreated() { return true; }
    virtual void onDestroyed() {}

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applySystemTheme();

    bool m_exitOnClose = false;
    bool m_created = false;
    QPointer<QWidget> m_child;
};

} // namespace orv
