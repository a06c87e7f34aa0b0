#pragma once

#include "editor/property/item_dialogs.h"
#include "models/components/detail_block.h"
#include "widgets/property/property_controls.h"

namespace orv {

class AssetRepository;

// The values of the block being edited: one for every field of a block, whatever its type.
struct DetailBlockDialogState
{
    DetailBlockType type = DetailBlockType::text;
    QString text;
    QString imageSource;
    QString caption;
    QString spaceHeight = QStringLiteral("16");
    QStringList images;
    int level = 1;
    double fontSize = 0;
    Argb fontColor = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    DetailTextAlign align = DetailTextAlign::left;
    double lineHeight = 1.7;
    ComponentFit fit = ComponentFit::cover;
    double aspectRatio = 16.0 / 9.0;
    double radius = 10;
    DetailImageLayout layout = DetailImageLayout::imageLeft;
    ButtonActionType actionType = ButtonActionType::none;
    QString actionTarget;
    Argb dividerColor = 0;

    explicit DetailBlockDialogState(const std::optional<DetailBlock> &block = {});
    // The spacer height text as a number: 16 when empty or not a number.
    double spaceHeightValue() const;
    // The block, or none after the notice of the first required value that is missing.
    // `pages`: for a navigation whose target names no page (stored as the first page).
    std::optional<DetailBlock> submit(const PropertyDropdown::Options &pages = {}) const;
};

// "添加内容块" / "编辑内容块": the type and the fields it shows; returns the block on "保存".
class DetailBlockDialog : public ItemDialog
{
    Q_OBJECT
public:
    DetailBlockDialog(const std::optional<DetailBlock> &block, const PropertyDropdown::Options &pages,
                      AssetRepository *assets, QWidget *parent = nullptr);
    static std::optional<DetailBlock> ask(QWidget *parent, const std::optional<DetailBlock> &block,
                                          const PropertyDropdown::Options &pages, AssetRepository *assets);

    const std::optional<DetailBlock> &result() const { return m_result; }
    DetailBlockDialogState &state() { return m_state; }
    // Shows the fields of the state's type anew.
    void showFields();
    QWidget *fields() const { return m_fields; }

    void pickImage();
    void pickImageFromLibrary();
    void pickImages();
    void pickImagesFromLibrary();
    void pickVideo();
    void pickVideoFromLibrary();

private:
    void buildTypeFields(QVBoxLayout *column);
    void buildImageStyleFields(QVBoxLayout *column);
    void addNumber(QVBoxLayout *column, const QString &label, double value, double min, double max,
                   std::function<void(double)> changed);

    DetailBlockDialogState m_state;
    PropertyDropdown::Options m_pages;
    AssetRepository *m_assets = nullptr;
    std::optional<DetailBlock> m_result;
    QWidget *m_fields = nullptr;
};

} // namespace orv
