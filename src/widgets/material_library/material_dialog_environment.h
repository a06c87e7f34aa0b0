#pragma once

#include "core/media/abstract_media_player.h"
#include "core/ui/app_icons.h"
#include "core/ui/color_scheme.h"

#include <QList>

#include <QSize>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace orv {

class MaterialLibraryService;
class ServiceRegistry;

// Serves the runner's file-drop channel for one listener: `install` makes the handler the
// channel's (replacing any) and returns what removes it again. The handler gets the method
// name and its arguments and throws for arguments it refuses, which the channel answers with
// an error reply.
using MaterialDropHandler = std::function<void(const QString &method, const QVariant &arguments)>;
using MaterialDropInstaller = std::function<std::function<void()>(MaterialDropHandler handler)>;

// Asks the operator for files to add: the paths, or none when cancelled. `extensions` are
// lower case, without the dot.
using MaterialFileChooser = std::function<std::optional<QStringList>(QWidget *context, const QStringList &extensions)>;

// What the material library's dialogs need from the running application. Start-up sets the
// process-wide one; tests set their own.
struct MaterialDialogEnvironment
{
    // Where MaterialLibraryService is looked up at each use.
    const ServiceRegistry *services = nullptr;
    // Players of the previews; empty makes libmpv players.
    MediaPlayerFactory createPlayer;
    // The drop channel; empty: drops never reach the upload dialog.
    MaterialDropInstaller installDropHandler;
    // Empty: the platform's file dialog.
    MaterialFileChooser chooseFiles;

    // The registered library; throws when none is registered.
    MaterialLibraryService &library() const;
    std::unique_ptr<AbstractMediaPlayer> makePlayer(const MediaPlayerOptions &options = {}) const;
    std::optional<QStringList> pickFiles(QWidget *context, const QStringList &extensions) const;

    static const MaterialDialogEnvironment &current();
    static void setCurrent(MaterialDialogEnvironment environment);
};

// Shows `content` as a modal dialog of `size` over the window of `context`, kept `inset` from
// its edges, and returns when it closes (the content calls close() on its overlay, or the
// barrier is tapped when `barrierCloses`). The content is deleted with the dialog.
class ModalOverlay;
ModalOverlay *openMaterialDialog(QWidget *context, QWidget *content, QSize size, int inset, bool barrierCloses);
// Runs the event loop until the overlay has closed.
void waitForMaterialDialog(ModalOverlay *overlay);

// The parts the library's large dialogs share: a header row of the icon in the primary
// colour, the title in the large title style, `extra` buttons and the close button (tooltip
// "关闭"); and 1-pixel dividers.
QWidget *materialDialogHeader(QWidget *parent, AppIconGlyph glyph, const QString &title, QPushButton **close,
                              const QList<QWidget *> &extra = {});
QFrame *materialDivider(QWidget *parent, bool vertical = false);
// The style sheet of a sidebar whose entries are checkable QPushButtons: set once on the
// sidebar, so that its entries share one sheet and cost no parse of their own.
QString materialSidebarStyle(const ColorScheme &colors);
QPushButton *materialIconButton(QWidget *parent, AppIconGlyph glyph, const QString &tooltip);
// A plain-text label in the theme's secondary text colour at `pixelSize`.
QLabel *materialMutedLabel(const QString &text, int pixelSize, QWidget *parent);
// The scrolled sidebar of a large dialog, `width` wide: `sidebar` takes the entries in
// `layout` and shares one style sheet.
struct MaterialSidebar
{
    QScrollArea *scroll = nullptr;
    QWidget *sidebar = nullptr;
    QVBoxLayout *layout = nullptr;
};
MaterialSidebar materialSidebar(QWidget *parent, int width, const ColorScheme &colors);
// A search field with a search glyph and a clear button shown while it holds a search;
// `changed` runs on every edit.
QLineEdit *materialSearchField(QWidget *parent, std::function<void()> changed);
// The theme's colours as the palette of the application gives them.
ColorScheme materialDialogColors();

} // namespace orv
