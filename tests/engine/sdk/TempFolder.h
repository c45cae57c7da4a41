/*
 * Ties a randomly named directory to the lifetime of an object, so a test can write under path()
 * without clearing up.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed afterwards.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace wh::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("wh-sdk-test-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, a failed removal does not throw, which in a destructor would end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace wh::test
