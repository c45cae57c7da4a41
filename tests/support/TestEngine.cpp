/*
 * Builds a working engine inside its own temporary folder, drives it and clears everything away
 * afterwards. The constructor makes the folder, turns the options into services, moves those into
 * the engine and then points the shared Qor_SecretData at the engine's store. Tests write scenes
 * and templates as files under the content folder first, then load them by name. The destructor
 * drops the engine before the store link and the folder.
 */
#include "support/TestEngine.h"

#include <atomic>
#include <fstream>

#include "app/Services.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/progress/Qor_SecretData.h"

namespace wh::test {

namespace {
std::filesystem::path makeTempRoot() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter separates
    // engines within one process, so the names end in 4242-0, then 4242-1.
    const auto root = std::filesystem::temp_directory_path() /
                      ("wheelhouse-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content" / "scenes");
    std::filesystem::create_directories(root / "content" / "templates");
    std::filesystem::create_directories(root / "save");
    // The renderer's shaders and font belong to the engine, not to the test's scenes.
    for (const char* folder : {"shaders", "fonts"}) {
        // Links are enough here, because remove_all deletes a link itself and does not follow it
        // into the source folder.
        std::filesystem::create_directory_symlink(std::filesystem::path(WH_SOURCE_CONTENT_DIR) / folder,
                                                  root / "content" / folder);
    }
    return root;
}
}  // namespace

TestEngine::TestEngine(TestEngineOptions options) : tempRoot_(makeTempRoot()) {
    // A static initialiser runs once per process, so later engines do not register the types
    // again.
    static const bool registered = [] {
        registerAllTypes();
        return true;
    }();
    (void)registered;
    contentDir_ = options.realContent ? std::filesystem::path(WH_SOURCE_CONTENT_DIR) : tempRoot_ / "content";
    saveDir_ = tempRoot_ / "save";
    ServiceOptions so;
    so.saveDir = saveDir_;
    so.contentDir = contentDir_;
    so.memoryStore = true;
    so.physics = options.physics;
    std::string error;
    if (!so.ads.applyText(options.ads, error)) throw std::runtime_error("ad settings: " + error);
    so.ads.seed = options.seed;
    auto built = buildServices(so, error);
    if (!built) throw std::runtime_error(error);
    ads_ = built->adNetwork;
    consent_ = built->consent;
    ContentConfig settings = ContentConfig::read(contentDir_, error);
    if (!error.empty()) throw std::runtime_error(error);
    engine_ = std::make_unique<Engine>(
        EngineConfig{contentDir_, options.seed, true, options.sound, std::move(settings)}, std::move(built->services));
    Qor_SecretData::useStore(&engine_->store());
    // Qor_SecretData is shared across tests, so each engine starts from the same mission whatever
    // the last test left.
    Qor_SecretData::Instance().CurrentMission = 1;
}

TestEngine::~TestEngine() {
    engine_.reset();
    Qor_SecretData::useStore(nullptr);
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(tempRoot_, ec);
}

Store& TestEngine::store() { return engine_->store(); }

void TestEngine::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void TestEngine::runFor(double seconds, float dt) {
    // Rounds to the nearest frame: one second at the default dt comes to just under 60 as a float,
    // which plain truncation would make 59. At least one frame runs.
    const int n = static_cast<int>(seconds / dt + 0.5);
    frames(n < 1 ? 1 : n, dt);
}

SceneObject& TestEngine::object(const std::string& name, SceneObject* parent) {
    return engine_->scenes().createObject(name, parent);
}

void TestEngine::writeFile(const std::string& relativePath, const std::string& text) {
    const auto path = contentDir_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void TestEngine::writeScene(const std::string& name, const std::string& json) {
    writeFile("scenes/" + name + ".json", json);
}

void TestEngine::writeTemplate(const std::string& name, const std::string& json) {
    writeFile("templates/" + name + ".json", json);
}

bool TestEngine::loadScene(const std::string& name) { return engine_->tree().loadNow(name); }

int TestEngine::eventCount(const std::string& name) {
    int n = 0;
    for (const auto& e : analytics().loggedEvents()) n += e == name ? 1 : 0;
    return n;
}

}  // namespace wh::test
