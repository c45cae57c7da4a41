// The model files are read when the tree changes, switched-off objects
// included, and building a frame only looks them up.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/window/ModelShelf.h"
#include "platform/drawing.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

void copyModel(const TestEngine& t, const std::string& file) {
    const std::filesystem::path to = t.contentDir() / "models" / file;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(WH_SOURCE_CONTENT_DIR) / "models" / file, to,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(ModelShelfTest, ReadsTheTreesModelsWhenItChangesAndOnlyThen) {
    TestEngine t;
    copyModel(t, "cars/hatch/body.glb");
    auto& parked = t.object("Parked");
    parked.addComponent<Model>().file = "cars/hatch/body.glb";
    parked.setActive(false);  // a ghost's source may be switched off, and its parts are still drawn
    ModelShelf shelf;
    shelf.stock(t.engine());
    EXPECT_NE(shelf.find("cars/hatch/body.glb"), nullptr) << "a switched-off object's model";
    EXPECT_EQ(shelf.find("cars/hatch/missing.glb"), nullptr);

    // A file named while the tree stands unchanged is not read; the tree's next change reads it.
    std::filesystem::copy_file(t.contentDir() / "models/cars/hatch/body.glb",
                               t.contentDir() / "models/cars/hatch/other.glb");
    parked.find<Model>()->file = "cars/hatch/other.glb";
    shelf.stock(t.engine());
    EXPECT_EQ(shelf.find("cars/hatch/other.glb"), nullptr) << "the tree did not change: nothing read";
    t.object("Spawned");
    shelf.stock(t.engine());
    EXPECT_NE(shelf.find("cars/hatch/other.glb"), nullptr);
}

}  // namespace
}  // namespace wh::test
