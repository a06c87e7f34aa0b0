#pragma once

#include "models/json_readers.h"

#include <QColor>
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace orv {

// A named family of swatches: the main colour first, then its shades from light to dark.
struct ColorFamily
{
    QRgb main;
    QList<QRgb> shades;
};

// The hue and saturation disc of the "色轮" tab, at full brightness.
class ColorWheel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDiameter = 190;

    explicit ColorWheel(QWidget *parent = nullptr);
    // The point of the colour's hue and saturation is marked.
    void setColor(const QColor &color);

signals:
    void colorPicked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pickAt(const QPointF &point);

    QColor m_color;
};

// The modal colour picker of the colour fields: swatch tabs ("主要与强调", "主要", "强调",
// "黑白") and the colour wheel ("色轮"), the shades of the chosen family, an opacity slider
// and the hexadecimal code with a copy button. "OK" accepts the chosen colour with its
// opacity; "Cancel" and a press outside the dialog reject it.
class ColorPickerDialog : public QDialog
{
    Q_OBJECT
public:
    enum Tab { bothTab, primaryTab, accentTab, blackWhiteTab, wheelTab };
    static constexpr int kMaxWidth = 420;

    ColorPickerDialog(Argb initial, const QString &title, QWidget *parent = nullptr);

    // The chosen colour with the chosen opacity, as 32-bit ARGB.
    Argb selectedColor() const;
    void selectColor(const QColor &rgb);
    void setOpacity(int alpha);

    QTabBar *tabs() const { return m_tabs; }
    QSlider *opacitySlider() const { return m_opacity; }
    QLineEdit *codeField() const { return m_code; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    static const QList<ColorFamily> &primaryFamilies();
    static const QList<ColorFamily> &accentFamilies();
    static const QList<ColorFamily> &blackWhiteFamilies();
    // The first tab whose swatches hold the colour (alpha ignored), else the wheel.
    static Tab tabFor(QRgb rgb);

private:
    QWidget *swatchPage(const QList<ColorFamily> &families);
    QToolButton *swatch(QRgb rgb, int size);
    void showTab(int index);
    void refresh();
    void commitCode();

    QColor m_color;
    int m_alpha = 255;
    QList<ColorFamily> m_familiesShown;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    ColorWheel *m_wheel = nullptr;
    QWidget *m_shadeRow = nullptr;
    QSlider *m_opacity = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace orv
