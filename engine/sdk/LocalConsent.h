#pragma once
// The local consent service: the player's answer is asked once and stored in
// consent.json in the save folder. While the form is up, a window reads
// pendingForm() and calls answer(). Only the player decides: where nobody can
// answer (headless), no form is available, nothing is recorded, and the
// start-up goes on as without a form.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ads.h"

namespace wh {

class LocalConsent final : public ConsentService {
public:
    static constexpr const char* kFileName = "consent.json";

    // Reads a stored decision from saveDir. formAvailable: someone can answer
    // a form (the window); false for headless runs.
    LocalConsent(std::filesystem::path saveDir, bool formAvailable);

    // Answers at once, on the calling thread.
    void requestInfo(std::function<void(bool canRequestAds, bool formAvailable)> done) override;
    // With a stored decision, or without a form, done runs at once; otherwise
    // the form is pending and done runs once it is answered.
    void showFormIfRequired(std::function<void()> done) override;

    // True while the form waits for the player.
    bool pendingForm() const;
    // The player's answer to the pending form: stored, then the waiting done
    // callbacks run. False (and nothing changes) when no form is pending.
    bool answer(bool accept);
    // The player's answer given without a form on screen (a scenario playing
    // the player): answers the pending form, or stores the decision.
    void decide(bool accept);

    std::optional<bool> decision() const;
    std::filesystem::path filePath() const { return saveDir_ / kFileName; }

private:
    void readStored();
    void store(bool accept);

    const std::filesystem::path saveDir_;
    const bool formAvailable_;
    mutable std::mutex mutex_;
    std::optional<bool> decision_;
    bool pending_ = false;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace wh
