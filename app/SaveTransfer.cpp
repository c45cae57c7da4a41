/*
 * Carries a save out to a portable file and back in. Both ways open the store through openSave and
 * collect its keys with valuesOf. An import keeps a strict order: the file is read and parsed, the
 * store opened and found writable, the backup written, and only then are the keys replaced. Each
 * failure prints its reason and returns 1, so the later steps never run.
 */
#include "app/SaveTransfer.h"

#include <iostream>

#include "engine/core/OutsideFile.h"
#include "engine/core/SaveFolder.h"
#include "engine/store/PortableSave.h"
#include "engine/store/SqliteStore.h"

namespace wh {

namespace {

// Prints the reason and gives null when the store cannot be opened, so callers just return 1. A
// notice from the store is printed but does not stop the work.
std::unique_ptr<SqliteStore> openSave(const std::filesystem::path& saveDir) {
    auto opened = SqliteStore::open(saveDir);
    if (!opened.store) {
        std::cerr << "wheelhouse: " << opened.error << "\n";
        return nullptr;
    }
    if (!opened.store->notice().empty()) std::cout << opened.store->notice() << "\n";
    return std::move(opened.store);
}

Store::Values valuesOf(const Store& store) {
    Store::Values values;
    for (auto& [key, value] : store.entries()) values.emplace(std::move(key), std::move(value));
    return values;
}

// Far more than the few hundred keys a save holds.
constexpr std::size_t kMostSaveBytes = 16'000'000;

}  // namespace

int exportSave(const std::filesystem::path& saveDir, const std::filesystem::path& file) {
    auto store = openSave(saveDir);
    if (!store) return 1;
    // Taken once, so the count reported below is that of the keys written.
    const Store::Values values = valuesOf(*store);
    std::string why;
    if (!writeOwnerOnlyFile(file, portableSaveText(values), why)) {
        std::cerr << "wheelhouse: cannot write " << file.string() << ": " << why << "\n";
        return 1;
    }
    std::cout << "exported " << values.size() << " keys of " << store->file().string() << " to " << file.string()
              << "\n";
    return 0;
}

int importSave(const std::filesystem::path& saveDir, const std::filesystem::path& file) {
    std::string text;
    std::string error;
    if (!readOutsideFile(file, kMostSaveBytes, text, error)) {
        std::cerr << "wheelhouse: cannot import: " << error << "; the save is unchanged\n";
        return 1;
    }
    // Parsed before the store is opened, so a file that does not parse ends the import without
    // touching the save.
    const std::optional<Store::Values> values = readPortableSave(text, error);
    if (!values) {
        std::cerr << "wheelhouse: " << file.string() << " was not imported: " << error << "; the save is unchanged\n";
        return 1;
    }
    auto store = openSave(saveDir);
    if (!store) return 1;
    // Asked before the backup is made, so a save that cannot be written leaves no needless backup
    // file.
    if (!store->writable()) {
        std::cerr << "wheelhouse: the save cannot be written: " << store->lastError() << "; it is unchanged\n";
        return 1;
    }
    // A new name each time: a backup the player was told about is never replaced.
    const std::string base = (saveDir / ("save-backup-" + fileTimestamp())).string();
    std::string why;
    // Holds the store's present keys, in the same format that import reads. An empty path means
    // that no backup exists, and the import must stop there.
    const std::filesystem::path backup = createNewSaveFile(base, ".json", portableSaveText(valuesOf(*store)), why);
    if (backup.empty()) {
        std::cerr << "wheelhouse: the current save could not be kept as " << base << ".json: " << why
                  << "; it is unchanged\n";
        return 1;
    }
    if (!store->replaceAll(*values)) {
        std::cerr << "wheelhouse: the save could not be replaced: " << store->lastError() << "; it is unchanged\n";
        return 1;
    }
    std::cout << "imported " << values->size() << " keys from " << file.string() << "; the save before is kept in "
              << backup.string() << " (import it to go back)\n";
    return 0;
}

}  // namespace wh
