#pragma once

#include "core/material_library/material_library_records.h"
#include "core/ui/color_scheme.h"

#include <QImage>
#include <QWidget>

namespace orv {

class ImageLoader;

// The picture of one material, filling the area it is given (callers clip and frame it).
// Image-like types show the file itself, decoded off the UI thread at the area's size and
// scaled to cover it (centred, the overflow cropped), or a broken-image icon when it does not
// decode; music, video and PDF show their type's icon on the highest surface-container colour.
class MaterialLibraryThumbnail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 34;

    enum class State { icon, loading, image, broken };

    MaterialLibraryThumbnail(MaterialLibraryItem item, MaterialLibraryType type, QWidget *parent = nullptr,
                             ImageLoader *loader = nullptr);

    // The theme's colours; by default those of the palette's light or dark theme.
    void setColors(const ColorScheme &colors);
    State state() const { return m_state; }

signals:
    // The decode ended (an image or the broken icon).
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool isImageLike() const;
    void requestImage();
    ColorScheme colors() const;

    MaterialLibraryItem m_item;
    MaterialLibraryType m_type;
    ImageLoader *m_loader;
    std::optional<ColorScheme> m_colors;
    State m_state = State::icon;
    QImage m_image;
    // The size the last decode was asked for, in device pixels.
    QSize m_requested;
};

} // namespace orv
