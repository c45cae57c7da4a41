/*
 * Times the run and fills the completion panel once. firstFrame marks the start; update then polls
 * the game handler until its outcome is Completed, latches shown_ and calls show, which settles
 * the best time, writes the texts and passes the star count to showStars.
 */
#include "game/mission/results/MissionResult.h"

#include <cmath>
#include <string>

#include "game/mission/Qor_GameHandler.h"
#include "game/mission/results/MissionRating.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/runtime.h"

namespace wh {

namespace {

constexpr int kStarCount = 3;

}  // namespace

void MissionResult::firstFrame() { started_ = runtime().time().time(); }

void MissionResult::update() {
    if (shown_) return;
    const Qor_GameHandler* handler = Qor_GameHandler::instance.get();
    if (handler == nullptr || handler->outcome() != Qor_GameHandler::Outcome::Completed) return;
    shown_ = true;
    const double seconds = runtime().time().time() - started_;
    // Rounded once here, so the text, the kept time and the stars all judge the same figure:
    // 65.404 seconds becomes 6540.
    show(static_cast<int>(std::lround(seconds * 100.0)));
}

void MissionResult::show(int hundredths) {
    hundredths_ = hundredths;
    const int mission = Qor_SecretData::Instance().CurrentMission;
    const std::string key = bestTimeKey(storedPlayMode(runtime().prefs()), mission);
    KeyValueStore& prefs = runtime().prefs();
    // A kept time of 0 or less was never a run: this one takes its place.
    const int kept = key.empty() ? 0 : prefs.getInt(key, 0);
    const bool faster = kept <= 0 || hundredths < kept;
    best_ = faster ? hundredths : kept;
    if (faster && !key.empty()) prefs.setInt(key, hundredths);
    refs_.setText(*this, TimeText, "TimeText", raceTimeText(hundredths));
    refs_.setText(*this, BestText, "BestText", raceTimeText(best_));
    // A first run is stored as the best but leaves the mark off, as there was no earlier time to
    // beat. Equalling the kept time is not faster either.
    if (SceneObject* mark = NewBest.get()) mark->setActive(faster && kept > 0);
    // A mission outside Pars gets par 0, for which starsFor gives no stars.
    const bool inList = mission >= 0 && mission < static_cast<int>(Pars.size());
    const float par = inList ? Pars[static_cast<std::size_t>(mission)] : 0.0F;
    stars_ = starsFor(static_cast<double>(hundredths) / 100.0, par);
    showStars(stars_);
}

void MissionResult::showStars(int lit) {
    Sketch* sketch = refs_.need(*this, Stars, "Stars");
    if (sketch == nullptr) return;
    if (lit == 0) {
        sketch->strokes.clear();
        return;
    }
    const UiRect* rect = sketch->object().find<UiRect>();
    const float w = rect != nullptr ? rect->offsetMax.x - rect->offsetMin.x : 1.0F;
    const float h = rect != nullptr ? rect->offsetMax.y - rect->offsetMin.y : 1.0F;
    drawStars(*sketch, lit, kStarCount, h > 0.0F ? w / h : 1.0F, look);
}

}  // namespace wh
