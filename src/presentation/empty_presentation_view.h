#pragma once

#include <QWidget>

class QLabel;

namespace orv {

// What presentation shows without a program or for a program without pages: a slideshow
// icon over the text "暂无可展示页面", centred on black.
class EmptyPresentationView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyPresentationView(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};

} // namespace orv
