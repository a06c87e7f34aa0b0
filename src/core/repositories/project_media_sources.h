#pragma once

#include <QStringList>

#include <functional>

namespace orv {

class ProjectModel;

// The media sources a program's pages and components name, page by page and component
// by component in list order, as the asset check and the show package need them.
class ProjectMediaSources
{
public:
    enum class Scope {
        // What the editor checks after a save: image backgrounds, local image and video
        // components, PDFs, image and video carousels.
        checked,
        // Every file a show package carries: the above plus audio, hotspot maps, button
        // images, survey backgrounds, detail popups, timelines, walls, page flips, mixed
        // carousels and the "source" of an extension component's configuration.
        packaged,
    };

    // Trimmed, non-empty sources that `isExcluded` does not reject, each once, in the order
    // first met. Throws JsonDataException when an extension component's configured
    // "source" is not a text (packaged scope only).
    static QStringList collect(const ProjectModel &project, Scope scope,
                               const std::function<bool(const QString &)> &isExcluded);
};

} // namespace orv
