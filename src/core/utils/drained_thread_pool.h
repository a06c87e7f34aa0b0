#pragma once

class QThreadPool;

namespace orv {

// A pool of at most `maxThreads` workers, idle ones leaving after `expiryMs`, that lives as
// long as the process. When the application object goes, its queued work is dropped and the
// running work waited for (a few seconds at most): work still running while the process's
// statics are destroyed would use what is gone (image plugins, pdfium's lock).
QThreadPool *newDrainedThreadPool(int maxThreads, int expiryMs);

} // namespace orv
