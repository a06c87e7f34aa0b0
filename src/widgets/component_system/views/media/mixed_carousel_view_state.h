#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// When a mixed carousel moves on: an image after the interval, a video after its end (or
// failure) and then the interval; never while its page is not current. The view answers
// what the item on show is and performs the slides it is asked for.
class MixedCarouselViewState : public QObject
{
    Q_OBJECT
public:
    struct Owner
    {
        std::function<int()> count;
        std::function<bool(int index)> isVideo;
        std::function<bool()> interactive;
        std::function<bool()> active;
        std::function<double()> intervalSeconds;
        // Slides to the page (0 after the last: back to the first).
        std::function<void(int target)> slideTo;
    };

    MixedCarouselViewState(ClockSource &clock, Owner owner);
    ~MixedCarouselViewState() override;

    // The interval in milliseconds, rounded; 0 or below (or not a number) fires at once, and
    // beyond the longest timer it arms the longest one.
    static int intervalMs(double seconds);

    int index() const { return m_index; }
    bool videoFinished() const { return m_videoFinished; }
    bool isAdvancing() const { return m_advancing; }
    bool hasPendingStep() const;
    int pendingStepMs() const;

    // Cancels the pending step and arms the next one for the item on show, unless a video
    // has to play to its end first or the page is not current.
    void scheduleNext();
    void cancel();
    // Starts the slide to the next item (nothing with one item or while one runs).
    void advance();
    // A slide or a swipe arrived at a page.
    void pageChanged(int page);
    // The video on show ended or failed.
    void videoEnded();
    // A new value of the component: a slide in flight no longer counts.
    void componentChanged();

private:
    Owner m_owner;
    std::unique_ptr<ClockTimer> m_timer;
    int m_index = 0;
    bool m_videoFinished = false;
    bool m_advancing = false;
};

} // namespace orv
