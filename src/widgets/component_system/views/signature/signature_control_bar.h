#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QSlider;
class QToolButton;

namespace orv {

class SignatureBoard;

// The row under a signature pad's drawing area: the six pen colours (the current one
// ringed), the pen width, undo and redo, "清除" and the confirm button. It follows the
// board's state on every change and scrolls sideways when wider than the pad.
class SignatureControlBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static const QList<QColor> &palette();

    SignatureControlBar(SignatureBoard *board, const QString &confirmText, bool showClear, bool showConfirm,
                        QWidget *parent = nullptr);

    void setConfirmText(const QString &text);
    void setButtonsShown(bool showClear, bool showConfirm);
    // Reads the board's state into the controls.
    void refresh();

    QList<QToolButton *> swatches() const { return m_swatches; }
    // The swatch ringed as the current colour, or -1 when the pen has a colour of its own.
    int markedSwatch() const;
    QSlider *widthSlider() const { return m_width; }
    QToolButton *undoButton() const { return m_undo; }
    QToolButton *redoButton() const { return m_redo; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *confirmButton() const { return m_confirm; }

signals:
    void clearRequested();
    void confirmRequested();

private:
    SignatureBoard *m_board;
    QList<QToolButton *> m_swatches;
    QSlider *m_width;
    QToolButton *m_undo;
    QToolButton *m_redo;
    QPushButton *m_clear;
    QPushButton *m_confirm;
};

} // namespace orv
