#pragma once
// The content's sounds as OpenAL buffers: every content/sounds/NAME.ogg,
// decoded once when the device opens. A clip is found by the name the
// content gives it, and by nothing else.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wh {

struct DecodedClip {
    int channels = 1;
    int rate = 0;
    std::vector<short> samples;  // interleaved
};

class ClipLibrary {
public:
    ClipLibrary() = default;
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // False with the reason in error when the file is not Ogg Vorbis.
    static bool decode(const std::filesystem::path& file, DecodedClip& out, std::string& error);

    // Needs a current OpenAL context. A file that cannot be read is logged and left out.
    void load(const std::filesystem::path& soundsDir);
    // The buffer of the clip, or 0 (logged once per name) when there is none.
    unsigned buffer(const std::string& name);

private:
    std::filesystem::path dir_;
    std::map<std::string, unsigned, std::less<>> buffers_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace wh
