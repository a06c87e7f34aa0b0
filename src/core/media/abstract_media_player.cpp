/*
 * Caches the state a concrete player reports through its report* methods and turns it into Qt
 * signals. Playing, position, duration, track count and width go through update, which emits only
 * on a change. Loaded and at-end emit only when they turn from false to true. The source is stored
 * without a signal. Errors and frames emit on every call, even when repeated.
 */
#include "core/media/abstract_media_player.h"

namespace orv {

AbstractMediaPlayer::AbstractMediaPlayer(QObject *parent) : QObject(parent) {}

AbstractMediaPlayer::~AbstractMediaPlayer() = default;

// Comparing first suppresses repeated signals. The field is set before the emit, so slots run
// after the new value is stored.
template <class T>
void AbstractMediaPlayer::update(T &field, T value, void (AbstractMediaPlayer::*changed)(T))
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)(value);
}

void AbstractMediaPlayer::reportSource(const QString &source)
{
    m_source = source;
}

void AbstractMediaPlayer::reportLoaded(bool loaded)
{
    // Reporting true twice emits once; reporting false re-arms the signal for the next load.
    const bool becameLoaded = loaded && !m_loaded;
    m_loaded = loaded;
    if (becameLoaded)
        emit this->loaded();
}

void AbstractMediaPlayer::reportPlaying(bool playing)
{
    update(m_playing, playing, &AbstractMediaPlayer::playingChanged);
}

void AbstractMediaPlayer::reportPosition(qint64 positionMs)
{
    update(m_position, positionMs, &AbstractMediaPlayer::positionChanged);
}

void AbstractMediaPlayer::reportDuration(qint64 durationMs)
{
    update(m_duration, durationMs, &AbstractMediaPlayer::durationChanged);
}

void AbstractMediaPlayer::reportVideoTracks(int count)
{
    update(m_videoTracks, count, &AbstractMediaPlayer::videoTracksChanged);
}

void AbstractMediaPlayer::reportVideoWidth(int width)
{
    update(m_videoWidth, width, &AbstractMediaPlayer::videoWidthChanged);
}

void AbstractMediaPlayer::reportAtEnd(bool atEnd)
{
    // endOfFile fires once per transition to true; reporting false re-arms it.
    const bool reachedEnd = atEnd && !m_atEnd;
    m_atEnd = atEnd;
    if (reachedEnd)
        emit endOfFile();
}

void AbstractMediaPlayer::reportError(const QString &message)
{
    m_errorText = message;
    emit errorOccurred(message);
}

void AbstractMediaPlayer::reportFrame(const QImage &frame)
{
    m_frame = frame;
    emit frameReady(frame);
}

} // namespace orv
