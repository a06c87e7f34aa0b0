#pragma once

#include <QString>

class QWidget;

namespace orv {

// Plays a video source in a modal 720 x 405 dialog with the surface's own controls and a close
// button ("关闭"); a tap beside it closes it too. Network addresses play as written, other
// sources as their file in the storage root. Waits until the media opened: a failure to open
// is thrown to the caller (an AppException) and no dialog shows; a caller gone from the
// screen meanwhile shows none either. The player is released in every case, at the latest
// when the dialog closes.
void previewVideoSource(QWidget *context, const QString &source);

} // namespace orv
