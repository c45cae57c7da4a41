// Feeds arbitrary bytes to the scene and template loader: it must report
// errors, never crash, leak or touch memory it does not own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Services.h"
#include "engine/scenefile/SceneBuilder.h"
#include "engine/store/Store.h"

namespace {

// Builds the engine on the first call and keeps it for the later inputs, so its cost is paid once.
// The types are registered before the services and engine are made, and the store is asked to stay
// in memory.
wh::Engine& engine() {
    static std::unique_ptr<wh::Engine> e = [] {
        wh::registerAllTypes();
        wh::ServiceOptions options;
        options.memoryStore = true;
        options.saveDir = "/tmp/wheelhouse-fuzz";
        std::string error;
        auto built = wh::buildServices(options, error);
        return std::make_unique<wh::Engine>(wh::EngineConfig{WH_SOURCE_CONTENT_DIR, 1, true, false, {}},
                                            std::move(built->services));
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto file = wh::ParsedFile::fromText(text, "fuzz.json", error);
    // Text that does not parse is a normal outcome and ends the input here.
    if (!file) return 0;
    // A new shelf for each input keeps templates from carrying over. It is declared before the
    // builder that receives it, so it is destroyed after it.
    wh::TemplateShelf shelf;
    wh::SceneBuilder builder(
        engine(), engine().contentDir(), engine().materials(),
        [](const std::string&, std::string& err) -> std::shared_ptr<wh::ParsedFile> {
            err = "no templates while fuzzing";
            return nullptr;
        },
        shelf);
    (void)builder.buildScene(*file);
    (void)builder.buildTemplate(*file);
    return 0;
}
