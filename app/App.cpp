#include "app/App.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/Services.h"
#include "engine/core/Log.h"
#include "engine/scenefile/ContentCheck.h"
#include "engine/store/Store.h"
#include "game/progress/Qor_SecretData.h"

namespace wh {

namespace {

constexpr float kHeadlessFrame = 1.0F / 60.0F;
constexpr long kSampleFrames = 300;

int runCheckContent(const std::filesystem::path& contentDir) {
    std::string error;
    ServiceOptions options;
    options.memoryStore = true;
    auto built = buildServices(options, error);
    if (!built) {
        std::cerr << "wheelhouse: " << error << "\n";
        return 1;
    }
    Engine engine(EngineConfig{contentDir, 1, true}, std::move(built->services));
    const auto errors = checkContent(engine);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) {
        std::cerr << errors.size() << " problem(s) in " << contentDir.string() << "\n";
        return 1;
    }
    std::cout << "content is valid: " << contentDir.string() << "\n";
    return 0;
}

std::string firstScene(Engine& engine, const std::string& requested) {
    if (!requested.empty()) return requested;
    return engine.tree().sceneExists("Qor_SplashScene") ? "Qor_SplashScene" : "Sample";
}

}  // namespace

int runApp(int argc, char** argv) {
    CommandLine cl;
    if (auto code = parseCommandLine(argc, argv, cl)) return *code;
    const std::filesystem::path contentDir = cl.contentDir.empty() ? findContentDir(argv[0]) : cl.contentDir;
    registerAllTypes();
    if (cl.checkContent) return runCheckContent(contentDir);

    const std::filesystem::path saveDir = cl.saveDir.empty() ? defaultSaveDir() : cl.saveDir;
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (ec || !std::filesystem::is_directory(saveDir)) {
        std::cerr << "wheelhouse: cannot use the save folder " << saveDir.string() << ": "
                  << (ec ? ec.message() : "not a folder") << " (choose another with --save-dir)\n";
        return 1;
    }
    initLogging(saveDir, true);

    ServiceOptions options;
    options.saveDir = saveDir;
    std::string error;
    if (!readAdSettings(contentDir, cl.ads, options.ads, error)) {
        std::cerr << "wheelhouse: " << error << "\n";
        return 2;
    }
    auto built = buildServices(options, error);
    if (!built) {
        std::cerr << "wheelhouse: " << error << "\n";
        return 1;
    }
    if (!built->storeNotice.empty()) std::cout << built->storeNotice << "\n";

    Engine engine(EngineConfig{contentDir, cl.seed, true}, std::move(built->services));
    Qor_SecretData::useStore(&engine.store());
    const std::string scene = firstScene(engine, cl.scene);
    if (!engine.tree().loadNow(scene)) {
        std::cerr << "wheelhouse: the scene \"" << scene << "\" could not be loaded (see the log above)\n";
        Qor_SecretData::useStore(nullptr);
        return 1;
    }
    const long frames = cl.frames >= 0 ? cl.frames : kSampleFrames;
    for (long i = 0; i < frames && !engine.os().quitRequested(); ++i) engine.frame(kHeadlessFrame);
    std::cout << "ran " << engine.time().frameCount() << " frames of " << engine.scenes().activeSceneName() << "\n";
    Qor_SecretData::useStore(nullptr);
    shutdownLogging();
    return 0;
}

}  // namespace wh
