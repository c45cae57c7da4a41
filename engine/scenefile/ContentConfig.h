#pragma once
// content/config.json, parsed once a run: the app takes the ad network's
// section from it before the engine starts, and the engine serves every
// setting by its "a.b" key (Os::config).

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wh {

class ContentConfig {
public:
    // A missing file is no settings. A file that does not parse, or is not
    // an object of settings, gives no settings and the reason in error.
    static ContentConfig read(const std::filesystem::path& contentDir, std::string& error);

    // One section ("ads"), or nullptr when there is none.
    const nlohmann::json* section(std::string_view name) const;
    // Every setting by its "a.b" key, with text values.
    std::map<std::string, std::string, std::less<>> flattened() const;

private:
    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace wh
