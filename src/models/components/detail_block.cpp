#include "models/components/detail_block.h"

namespace orv {

void DetailBlock::afterRead()
{
    // An image block stored with its picture in content alone takes it as its source,
    // so it is written back under both keys. Only an exactly empty source is filled.
    if (type == DetailBlockType::image && imageSource.isEmpty())
        imageSource = content;
}

QList<DetailBlock> jsonDetailBlockList(const Json &value)
{
    return FieldReader::readRecordList<DetailBlock, QList<DetailBlock>>(value);
}

} // namespace orv
