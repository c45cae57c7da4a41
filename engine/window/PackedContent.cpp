/*
 * Copies the packed files into a new folder beside the wanted one and then puts it in that one's
 * place. The whole first line of files.txt is the stamp: it is compared with the one stored in the
 * folder to skip the work, and stored again after the last file. A step that fails puts its reason
 * in why and ends the run.
 */
#include "engine/window/PackedContent.h"

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace wh {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListHead = "wheelhouse content ";
constexpr const char* kStampFile = ".unpacked";

// The whole of a packed file, through SDL's file calls.
bool readPacked(const std::string& path, std::string& out, std::string& why) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        why = "cannot open the packed " + path + ": " + SDL_GetError();
        return false;
    }
    // unpackInto passes the same string for file after file, so the last one's bytes must go
    // first.
    out.clear();
    char chunk[65536];
    std::size_t got = 0;
    while ((got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0) out.append(chunk, got);
    SDL_RWclose(file);
    return true;
}

// The paths the list names; false when one would leave the content folder.
bool listedFiles(std::istringstream& lines, std::vector<fs::path>& out, std::string& why) {
    std::string line;
    // Counts from 2 because unpackContent has already taken the first line, the stamp.
    for (int number = 2; std::getline(lines, line); ++number) {
        if (line.empty()) continue;
        const fs::path path(line);
        bool inside = path.is_relative();
        // Any ".." part is refused, even in "a/../b", which would end up inside; this spares
        // resolving the path.
        for (const fs::path& part : path) inside = inside && part != "..";
        if (!inside) {
            why = "files.txt line " + std::to_string(number) + ": \"" + line + "\" is not inside the content";
            return false;
        }
        out.push_back(path);
    }
    return true;
}

bool writeFile(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    // The error is ignored here: without its folder the file does not open, and the stream's state
    // reports that below.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the state is read, so that bytes still in the buffer, as on a full disk,
    // count as a failure too.
    return static_cast<bool>(out.flush());
}

// A missing file reads as empty, which never equals a stamp, since a stamp has to begin with
// kListHead.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every listed file into fresh, then the stamp last.
bool unpackInto(const std::string& packed, const std::vector<fs::path>& files, const std::string& stamp,
                const fs::path& fresh, std::string& why) {
    std::string bytes;
    for (const fs::path& file : files) {
        if (!readPacked(packed + "/" + file.generic_string(), bytes, why)) return false;
        if (!writeFile(fresh / file, bytes)) {
            why = "cannot write " + (fresh / file).string();
            return false;
        }
    }
    if (!writeFile(fresh / kStampFile, stamp)) {
        why = "cannot write " + (fresh / kStampFile).string();
        return false;
    }
    return true;
}

}  // namespace

bool unpackContent(const std::string& packed, const fs::path& folder, std::string& why) {
    std::string list;
    if (!readPacked(packed + "/files.txt", list, why)) return false;
    std::istringstream lines(list);
    std::string stamp;
    std::getline(lines, stamp);
    if (stamp.rfind(kListHead, 0) != 0) {
        why = "the packed " + packed + "/files.txt does not begin with \"" + std::string(kListHead) + "\"";
        return false;
    }
    if (fileText(folder / kStampFile) == stamp) return true;
    std::vector<fs::path> files;
    if (!listedFiles(lines, files, why)) {
        why = "the packed " + packed + "/" + why;
        return false;
    }
    std::error_code ec;
    // Appended to the name, not joined as a child: "data/content" gives "data/content.new" in the
    // same parent, so a rename can move it.
    const fs::path fresh = folder.string() + ".new";
    // Clears what an interrupted run left, or files no longer listed would be carried along.
    fs::remove_all(fresh, ec);
    if (!unpackInto(packed, files, stamp, fresh, why)) {
        fs::remove_all(fresh, ec);
        return false;
    }
    // The old folder has to go first, as a rename does not replace a folder that holds files.
    fs::remove_all(folder, ec);
    fs::rename(fresh, folder, ec);
    if (ec) why = "cannot move the unpacked content to " + folder.string() + ": " + ec.message();
    return !ec;
}

fs::path internalStorage() {
#ifdef __ANDROID__
    if (const char* inside = SDL_AndroidGetInternalStoragePath(); inside != nullptr) return inside;
#endif
    // An empty path tells the caller that the system named no folder.
    return {};
}

}  // namespace wh
