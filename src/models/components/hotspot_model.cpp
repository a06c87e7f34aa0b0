/*
 * Reads a JSON list of hotspots through the shared record-list reader.
 */
#include "models/components/hotspot_model.h"

namespace orv {

QList<HotspotModel> jsonHotspots(const Json &value)
{
    return FieldReader::readRecordList<HotspotModel, QList<HotspotModel>>(value);
}

} // namespace orv
