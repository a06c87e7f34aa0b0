#include "widgets/common/follow_theme.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace orv {

void followTheme(QWidget *widget, std::function<void()> apply)
{
    // The palette reaches the widget as a change of its own palette or of the
    // application's; the colours are read once the switch has finished.
    struct Follower : QObject
    {
        std::function<void()> apply;
        bool pending = false;
        bool applying = false;
        // A style sheet set by `apply` itself changes the widget's palette: not a switch.
        void run()
        {
            applying = true;
            apply();
            applying = false;
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if ((event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
                && !pending && !applying) {
                pending = true;
                QTimer::singleShot(0, this, [this] {
                    pending = false;
                    run();
                });
            }
            return false;
        }
    };
    auto *follower = new Follower;
    follower->setParent(widget);
    follower->apply = std::move(apply);
    widget->installEventFilter(follower);
    follower->run();
}

namespace {

constexpr char kGlyphProperty[] = "orvGlyph";

void drawGlyph(QLabel *label)
{
    const QVariantList shown = label->property(kGlyphProperty).toList();
    if (shown.size() != 3)
        return;
    const int size = shown[1].toInt();
    label->setPixmap(appIcon(AppIconGlyph(shown[0].toInt()), QPalette::ColorRole(shown[2].toInt())).pixmap(size, size));
}

} // namespace

void showGlyph(QLabel *label, AppIconGlyph glyph, int size, QPalette::ColorRole role)
{
    const bool following = label->property(kGlyphProperty).isValid();
    label->setProperty(kGlyphProperty, QVariantList{int(glyph), size, int(role)});
    if (following)
        drawGlyph(label);
    else
        followTheme(label, [label] { drawGlyph(label); });
}

} // namespace orv
