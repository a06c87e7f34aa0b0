/*
 * A test fixture: a 1920x1080 window holding a top-left aligned graphics view over a scene of the
 * same size, with a build context wired to a fake clock and a temporary storage root. Helpers make
 * detail and hotspot map components by merging per-test JSON extras over defaults, and they write
 * picture files into the root.
 */
#pragma once

#include "models/component_factory.h"
#include "models/components/hotspot_map_component.h"
#include "models/components/image_text_detail_component.h"
#include "support/fake_clock.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace orv::test {

// A window of a given size whose graphics view shows one component view at (0, 0), as a
// page does; popups and galleries open over this window.
class DetailHost : public ::testing::Test
{
protected:
    DetailHost()
    {
        context.clock = &clock;
        // Asset sources resolve against the temporary root, and any source that starts with "http"
        // counts as a network source.
        context.resolveAssetPath = [this](const QString &source) { return m_root.filePath(source); };
        context.isNetworkSource = [](const QString &source) { return source.startsWith("http"); };
        window.resize(1920, 1080);
        view.setParent(&window);
        view.setGeometry(0, 0, 1920, 1080);
        view.setScene(&scene);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scene.setSceneRect(0, 0, 1920, 1080);
        window.show();
    }
    ~DetailHost() override
    {
        // Deletes the other direct children of the window, such as galleries and overlays opened
        // over it, but keeps the view, which is a member and is destroyed with the fixture.
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != &view)
                delete child;
        }
    }

    template <class T>
    T *show(std::unique_ptr<T> item, QSizeF size)
    {
        // Ownership passes to the scene, which deletes the item along with itself.
        T *raw = item.release();
        scene.addItem(raw);
        raw->setSize(size);
        return raw;
    }

    static Json detailJson(Json extra = Json::object())
    {
        Json json = {{"id", "d1"}, {"pageId", "p"}, {"type", "imageTextDetail"}, {"width", 300}, {"height", 200}};
        // update overwrites the defaults with every key in extra, so a test can change the id, the
        // size or even the type.
        json.update(extra);
        return json;
    }
    static std::shared_ptr<const ImageTextDetailComponent> detail(Json extra = Json::object())
    {
        // static_pointer_cast does no type check; it relies on the "imageTextDetail" type from
        // detailJson staying in place.
        return std::static_pointer_cast<const ImageTextDetailComponent>(ComponentFactory::fromJson(detailJson(extra)));
    }
    static std::shared_ptr<const HotspotMapComponent> hotspotMap(Json extra = Json::object())
    {
        Json json = {{"id", "h1"}, {"pageId", "p"}, {"type", "hotspotMap"}, {"width", 400}, {"height", 300}};
        json.update(extra);
        return std::static_pointer_cast<const HotspotMapComponent>(ComponentFactory::fromJson(json));
    }

    // A picture file of the storage root, named relative to it.
    QString picture(const QString &name, QColor color = Qt::red, QSize size = {64, 36})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.save(m_root.filePath(name));
        return name;
    }

    QTemporaryDir m_root;
    FakeClock clock;
    ComponentBuildContext context;
    QWidget window;
    QGraphicsView view;
    QGraphicsScene scene;
};

} // namespace orv::test
