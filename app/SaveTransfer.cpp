#include "app/SaveTransfer.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/core/SaveFolder.h"
#include "engine/store/PortableSave.h"
#include "engine/store/SqliteStore.h"

namespace wh {

namespace {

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

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

int exportSave(const std::filesystem::path& saveDir, const std::filesystem::path& file) {
    auto store = openSave(saveDir);
    if (!store) return 1;
    const Store::Values values = valuesOf(*store);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << portableSaveText(values);
    out.close();
    if (!out) {
        std::cerr << "wheelhouse: cannot write " << file.string() << "\n";
        return 1;
    }
    std::cout << "exported " << values.size() << " keys of " << store->file().string() << " to " << file.string()
              << "\n";
    return 0;
}

int importSave(const std::filesystem::path& saveDir, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "wheelhouse: cannot read " << file.string() << "; the save is unchanged\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<Store::Values> values = readPortableSave(text, error);
    if (!values) {
        std::cerr << "wheelhouse: " << file.string() << " was not imported: " << error << "; the save is unchanged\n";
        return 1;
    }
    auto store = openSave(saveDir);
    if (!store) return 1;
    if (!store->writable()) {
        std::cerr << "wheelhouse: the save cannot be written: " << store->lastError() << "; it is unchanged\n";
        return 1;
    }
    const std::filesystem::path backup = saveDir / ("save-backup-" + timestamp() + ".json");
    std::string why;
    if (!replaceSaveFile(backup, portableSaveText(valuesOf(*store)), why)) {
        std::cerr << "wheelhouse: the current save could not be kept as " << backup.string() << ": " << why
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
