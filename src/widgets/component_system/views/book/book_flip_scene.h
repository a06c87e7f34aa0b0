#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/book/flip_item.h"

namespace orv {

struct ComponentBuildContext;
class FlipPageContent;

// A page turn in progress from spread `from` to spread `to`: the halves that stay (the left
// half of the left page, the right half of the right page), the shadows, and the moving
// sheet turning by progress × π about the spine, its front the current page's half and
// its back the next page's half. Made once per turn; each frame only sets the progress, so
// the pages keep their rendered content from frame to frame.
class BookFlipScene : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kSheetPerspective = 0.0017;

    BookFlipScene(const ComponentBuildContext &context, const FlipItems &items, int fromSpread, int toSpread,
                  bool forward, ComponentFit fit, bool doublePage);
    ~BookFlipScene() override;

    int fromSpread() const { return m_from; }
    int toSpread() const { return m_to; }
    bool forward() const { return m_forward; }
    double progress() const { return m_progress; }
    void setProgress(double progress);

    // Whether the sheet shows its back (past mid-turn), and the part of it drawn.
    bool showsBack() const;
    QRectF sheetVisiblePart() const;
    // Whether the face is clipped to that part (only when it is less than the whole face).
    bool sheetClipsFace() const;
    // The transform of the sheet's face onto the book (null before a size is set).
    QTransform sheetTransform() const;
    // The pixels of the face drawn upright for the last turned frame (empty before one).
    QSize sheetFacePixels() const;
    // The page content identified as "flip-page-<index>-<debugId>", if shown in the scene.
    FlipPageContent *pageContent(const QString &identity) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    class PageHalf;
    class Sheet;
    class Shadow;

    void place();

    int m_from;
    int m_to;
    bool m_forward;
    bool m_doublePage;
    double m_progress = 0;
    PageHalf *m_left = nullptr;
    PageHalf *m_right = nullptr;
    Shadow *m_shadow = nullptr;
    Sheet *m_sheet = nullptr;
    PageHalf *m_front = nullptr;
    PageHalf *m_back = nullptr;
};

} // namespace orv
