#pragma once
// Whole files read and written as bytes, and the real content for tests that play it.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace wh::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Creates the parent folders as needed.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline TestEngineOptions withRealContent() {
    TestEngineOptions o;
    o.realContent = true;
    return o;
}

// Every object of the live scene, active or not, in hierarchy order.
inline void forEachObject(SceneService& scenes, const std::function<void(SceneObject&)>& visit) {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    for (std::size_t i = 0; i < scenes.rootCount(); ++i) walk(*scenes.root(i));
}

}  // namespace wh::test
