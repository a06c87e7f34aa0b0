#pragma once

#include "editor/property/common_property_form.h"

#include <QWidget>

class QLabel;

namespace orv {

class PropertyThumbnailPreview;
class ThumbnailPreviewSlot;

// The selected page's background, stay time, transition and particle effect; "请选择页面"
// while no page is selected. Controls are made once and refreshed in place; every write
// builds on the page as stored at the time of the write.
class PagePropertyForm : public QWidget
{
    Q_OBJECT
public:

    explicit PagePropertyForm(PropertyPanelServices services, QWidget *parent = nullptr);

    // Shows the selected page.
    void refresh();
    QLabel *noPageNotice() const { return m_noPage; }
    QList<PropertyGroup *> groups() const { return m_groups; }
    // The control under its caption; null when there is none.
    QWidget *control(const QString &label) const;
    // The background image control; remade when the source changes.
    PropertyThumbnailPreview *backgroundImage() const;

    // The background actions. A picked file is written to the page the pick started on.
    void pickBackgroundImage();
    void setBackgroundSource(const QString &source);
    void clearBackgroundSource();

private:
    void writeBackground(const std::function<void(PageBackgroundModel &)> &change,
                         const std::optional<PropertyTarget> &target = {});
    void showBackgroundImage(const QString &source);

    PropertyPanelServices m_services;
    QLabel *m_noPage = nullptr;
    QWidget *m_body = nullptr;
    QList<PropertyGroup *> m_groups;
    QList<QPair<QString, RefreshedControl>> m_controls;
    ThumbnailPreviewSlot *m_image = nullptr;
    int m_made = 0;
};

} // namespace orv
