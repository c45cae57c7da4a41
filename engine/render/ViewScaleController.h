#pragma once
// Holds a frame time by the 3D view's resolution, inside one quality level:
// fed each frame's drawing time against the frame's budget, it steps the
// view's scale down towards the level's floor while the frames run over (on
// a multisampled level it first trades multisampling for the cheaper edge
// smoothing pass), and back up when there is room. Decisions are made on the
// median of a run of frames, so one hitch moves nothing; going up waits for
// several calm runs and only takes a step its predicted cost can afford, and
// a step up that had to be taken back makes the next one wait longer, so the
// view does not pump between two sizes.

#include <array>
#include <cstddef>

namespace wh {

struct RenderQuality;

class ViewScaleController {
public:
    // What the 3D view is drawn with.
    struct Choice {
        float scale = 1.0F;         // of the screen's resolution
        bool multisampled = false;  // false on a multisampled level: the edge smoothing pass instead
        bool operator==(const Choice&) const = default;
    };

    static constexpr std::size_t kRun = 12;  // frames of one decision
    static constexpr float kStep = 0.05F;

    // The level's range; a level other than the last starts at its best.
    void setLevel(const RenderQuality& quality);
    // Back to the level's best, with nothing learnt (the adaptation was turned off).
    void reset();
    // One drawn frame: what it cost and what it may cost, in milliseconds.
    void frame(double costMs, double budgetMs);
    Choice choice() const { return choice_; }

private:
    void decide(double load);
    void stepDown(double load);
    bool stepUp(double load);
    void restart();

    float best_ = 1.0F;
    float floor_ = 1.0F;
    bool levelSamples_ = false;
    Choice choice_;
    std::array<double, kRun> run_{};
    std::size_t filled_ = 0;
    int settle_ = 0;  // runs to leave out after a change: the new size's first frames
    int calm_ = 0;    // runs in a row with room to spare
    int calmNeeded_ = 3;
    int sinceUp_ = -1;  // runs since the last step up; -1: none recent
};

}  // namespace wh
