#pragma once

#include <QWidget>

class QLabel;

namespace orv {

// The wait shown while the editor opens: a small circular progress indicator and the text
// "正在进入编辑模式…" on a card, over a dimmed screen. It covers its parent and takes every
// touch and key meant for the screen below; neither a tap beside the card nor a key closes
// it, only its owner does.
class EnteringEditorDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIndicatorSize = 26;

    explicit EnteringEditorDialog(QWidget *parent);

    QLabel *textLabel() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class Indicator;

    QLabel *m_text = nullptr;
};

} // namespace orv
