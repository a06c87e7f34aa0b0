/*
 * Holds the one process-wide MaterialDialogEnvironment and builds the pieces the library's dialogs
 * share. The environment's methods use the injected registry, player factory and file chooser when
 * these are set, and otherwise fall back to createMediaPlayer and QFileDialog. openMaterialDialog
 * puts content in a ModalOverlay and keeps it centred, and waitForMaterialDialog then blocks in a
 * nested event loop until the overlay closes. The remaining helpers make themed widgets whose
 * colours come from materialDialogColors at the time of each call.
 */
#include "widgets/material_library/material_dialog_environment.h"

#include "core/material_library/material_library_service.h"
#include "core/service_registry.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/common/modal_overlay.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QPointer>

#include <stdexcept>

namespace orv {

namespace {

// A function-local static, built on first use, so current() returns an environment with every
// member empty until setCurrent runs.
MaterialDialogEnvironment &environment()
{
    static MaterialDialogEnvironment value;
    return value;
}

} // namespace

MaterialLibraryService &MaterialDialogEnvironment::library() const
{
    // Looked up on every call, so a service registered after setCurrent is still found. A null
    // registry and a missing service both throw.
    MaterialLibraryService *library = services ? services->find<MaterialLibraryService>() : nullptr;
    if (!library)
        throw std::runtime_error("素材库未就绪");
    return *library;
}

std::unique_ptr<AbstractMediaPlayer> MaterialDialogEnvironment::makePlayer(const MediaPlayerOptions &options) const
{
    // With no factory set, the same options go to createMediaPlayer.
    return createPlayer ? createPlayer(options) : createMediaPlayer(options);
}

std::optional<QStringList> MaterialDialogEnvironment::pickFiles(QWidget *context, const QStringList &extensions) const
{
    if (chooseFiles)
        return chooseFiles(context, extensions);
    // Each extension becomes a glob pattern: "mp3" and "wav" give the filter 素材 (*.mp3 *.wav).
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QStringList files = QFileDialog::getOpenFileNames(
        context, QStringLiteral("选择文件"), QString(),
        QStringLiteral("素材 (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    // An empty result, as on cancel, becomes nullopt.
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

const MaterialDialogEnvironment &MaterialDialogEnvironment::current()
{
    return environment();
}

void MaterialDialogEnvironment::setCurrent(MaterialDialogEnvironment value)
{
    // This assigns into the static itself, so references already taken from current() see the new
    // values.
    environment() = std::move(value);
}

ModalOverlay *openMaterialDialog(QWidget *context, QWidget *content, QSize size, int inset, bool barrierCloses)
{
    auto *overlay = new ModalOverlay(context, QColor::fromRgba(ModalOverlay::kDimmedBarrier), barrierCloses);
    // Centres a box of the requested size, shrunk to the area minus inset on every side. Example:
    // area 800x600, size 900x500 and inset 40 give room 720x520 and a 720x500 box at (40, 50).
    // Room never goes below 0.
    const auto place = [overlay, size, inset](const QSize &area) {
        const QSize room(std::max(0, area.width() - 2 * inset), std::max(0, area.height() - 2 * inset));
        const QSize box = size.boundedTo(room);
        overlay->setContentRect(QRect(QPoint((area.width() - box.width()) / 2, (area.height() - box.height()) / 2), box));
    };
    overlay->setContent(content);
    place(overlay->size());
    // The overlay is the context object, so this connection ends when the overlay is deleted.
    QObject::connect(overlay, &ModalOverlay::layoutChanged, overlay, place);
    content->setFocus();
    return overlay;
}

void waitForMaterialDialog(ModalOverlay *overlay)
{
    QPointer<ModalOverlay> watched = overlay;
    // Returns at once for a null or already deleted overlay, and for one that is already closing.
    if (!watched || watched->isClosing())
        return;
    QEventLoop loop;
    QObject::connect(overlay, &ModalOverlay::closed, &loop, &QEventLoop::quit);
    // The loop quits on destroyed as well as on closed, so an overlay deleted without closing does
    // not leave it running.
    QObject::connect(overlay, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

ColorScheme materialDialogColors()
{
    const QPalette palette = QApplication::palette();
    // Dark colours when the window background's lightness is below 128 of 255.
    return ComponentBuildContext::themeColors(palette.color(QPalette::Window).lightness() < 128);
}

QPushButton *materialIconButton(QWidget *parent, AppIconGlyph glyph, const QString &tooltip)
{
    auto *button = new QPushButton(parent);
    button->setIcon(appIcon(glyph));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFlat(true);
    button->setFixedSize(40, 40);
    // Keeps the button from becoming the default button that Enter presses.
    button->setAutoDefault(false);
    return button;
}

// *close receives the close button for the caller to connect. The extra widgets sit between the
// title and that button.
QWidget *materialDialogHeader(QWidget *parent, AppIconGlyph glyph, const QString &title, QPushButton **close,
                              const QList<QWidget *> &extra)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 10, 10, 10);
    row->setSpacing(10);
    auto *icon = new QLabel(header);
    icon->setPixmap(appIcon(glyph, materialDialogColors().primary).pixmap(26, 26));
    row->addWidget(icon);
    auto *heading = new QLabel(title, header);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    QFont font = heading->font();
    font.setPixelSize(22);
    heading->setFont(font);
    heading->setTextFormat(Qt::PlainText);
    heading->setMinimumWidth(0);
    // A zero minimum width and an Ignored horizontal policy let a long title shrink, rather than
    // widen the header.
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(heading, 1);
    for (QWidget *widget : extra)
        row->addWidget(widget);
    *close = materialIconButton(header, AppIconGlyph::close, QStringLiteral("关闭"));
    row->addWidget(*close);
    return header;
}

QString materialSidebarStyle(const ColorScheme &colors)
{
    // %1 and %2 fill the checked entry's background and text colours.
    return QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 8px; padding: 6px 10px; }"
                          " QPushButton:checked { background: %1; color: %2; }")
        .arg(colors.secondaryContainer.name(), colors.onSecondaryContainer.name());
}

QFrame *materialDivider(QWidget *parent, bool vertical)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setStyleSheet(QStringLiteral("background: ") + materialDialogColors().outlineVariant.name());
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

QLabel *materialMutedLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: ") + materialDialogColors().onSurfaceVariant.name());
    return label;
}

MaterialSidebar materialSidebar(QWidget *parent, int width, const ColorScheme &colors)
{
    MaterialSidebar parts;
    parts.scroll = new QScrollArea(parent);
    parts.scroll->setFrameShape(QFrame::NoFrame);
    // The sidebar widget resizes to the scroll area's width.
    parts.scroll->setWidgetResizable(true);
    parts.scroll->setFixedWidth(width);
    parts.sidebar = new QWidget(parts.scroll);
    parts.sidebar->setStyleSheet(materialSidebarStyle(colors));
    parts.layout = new QVBoxLayout(parts.sidebar);
    parts.layout->setContentsMargins(10, 10, 10, 10);
    parts.layout->setSpacing(2);
    parts.scroll->setWidget(parts.sidebar);
    return parts;
}

QLineEdit *materialSearchField(QWidget *parent, std::function<void()> changed)
{
    auto *search = new QLineEdit(parent);
    search->addAction(appIcon(AppIconGlyph::search), QLineEdit::LeadingPosition);
    QAction *clear = search->addAction(appIcon(AppIconGlyph::close), QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("清空搜索"));
    clear->setVisible(false);
    QObject::connect(clear, &QAction::triggered, search, &QLineEdit::clear);
    // The clear action shows only while the text has non-blank characters. changed is moved into
    // the lambda and may be empty.
    QObject::connect(search, &QLineEdit::textChanged, search, [search, clear, changed = std::move(changed)] {
        clear->setVisible(!search->text().trimmed().isEmpty());
        if (changed)
            changed();
    });
    return search;
}

} // namespace orv
