// Power loss: a SQLite VFS over the real one remembers every write not yet
// synced and, at the N-th write, undoes all of them and fails from then on,
// as a power cut drops what the disk had not made durable (the way SQLite's
// own crash tests simulate it). For every N across a session of earnings and
// purchases, the reopened save must equal the ledger after some operation,
// and never one before the last operation that was acknowledged.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/TempFolder.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

// ---- the disk that forgets unsynced writes

struct Undo {
    // Where the old bytes go back to; for a truncation this is the new, shorter size.
    sqlite3_int64 offset = 0;
    std::string old;            // the bytes the write replaced (within the old size)
    sqlite3_int64 oldSize = 0;  // the file's size before the write
};

// State shared by the VFS functions below, which SQLite calls as plain functions. The undo lists
// are kept per path, because a sync makes one file durable and leaves the others at risk.
struct Disk {
    sqlite3_vfs* real = nullptr;
    std::map<std::string, std::vector<Undo>> unsynced;
    long writes = 0;
    long cutAt = -1;  // the write that the power cut happens at; -1: never
    bool dead = false;

    // Starts a new run with cut as the write to fail, or -1 for none. The real VFS pointer stays,
    // since the LossyDisk sets it once for all runs.
    void reset(long cut) {
        unsynced.clear();
        writes = 0;
        cutAt = cut;
        dead = false;
    }

    // Every write since each file's last sync is undone, newest first.
    void powerCut() {
        for (auto& [path, undos] : unsynced) {
            // Opened without O_CREAT, so a file that is gone, or the empty name of an unnamed
            // file, is skipped rather than created.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) continue;
            // The order matters where writes overlap. After a truncation from 8192 to 0 and a
            // write of 32 bytes, the write is undone to size 0 first, and then the truncation
            // grows the file to 8192 and puts its bytes back.
            for (auto it = undos.rbegin(); it != undos.rend(); ++it) {
                if (::ftruncate(fd, it->oldSize) != 0) ADD_FAILURE() << "cannot undo a write to " << path;
                if (!it->old.empty() && ::pwrite(fd, it->old.data(), it->old.size(), it->offset) < 0) {
                    ADD_FAILURE() << "cannot undo a write to " << path;
                }
            }
            ::close(fd);
        }
        // Undone writes must not be undone again, and from here on the dead flag makes writes,
        // truncations, syncs and deletions fail.
        unsynced.clear();
        dead = true;
    }
};

Disk gDisk;

// SQLite allocates szOsFile raw bytes and sees them as a sqlite3_file, so base must be the first
// member and no constructor runs. That is why path is a pointer, created in lossyOpen and freed in
// lossyClose. The real VFS's own file object lies directly behind this struct.
struct LossyFile {
    sqlite3_file base;
    std::string* path;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

LossyFile* lossy(sqlite3_file* f) { return reinterpret_cast<LossyFile*>(f); }
const sqlite3_io_methods* realMethods(sqlite3_file* f) { return lossy(f)->real()->pMethods; }

// The undo list is left alone: closing a file does not make its writes durable, so a later cut can
// still take them back.
int lossyClose(sqlite3_file* f) {
    int rc = realMethods(f)->xClose(lossy(f)->real());
    delete lossy(f)->path;
    return rc;
}
int lossyRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return realMethods(f)->xRead(lossy(f)->real(), buf, amount, offset);
}
int lossyWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    if (gDisk.dead) return SQLITE_IOERR_WRITE;
    // The count goes up before the comparison, so cutAt 1 fails the very first write. The failing
    // write itself never reaches the file.
    if (++gDisk.writes == gDisk.cutAt) {
        gDisk.powerCut();
        return SQLITE_IOERR_WRITE;
    }
    sqlite3_file* real = lossy(f)->real();
    Undo undo;
    undo.offset = offset;
    realMethods(f)->xFileSize(real, &undo.oldSize);
    // Just the part inside the old size has bytes to keep. Writing 100 bytes at offset 50 of a
    // 120-byte file keeps 70; writing at or past the end keeps none, and cutting back to oldSize
    // undoes it.
    const sqlite3_int64 kept = std::min<sqlite3_int64>(amount, undo.oldSize - offset);
    if (kept > 0) {
        undo.old.resize(static_cast<std::size_t>(kept));
        realMethods(f)->xRead(real, undo.old.data(), static_cast<int>(kept), offset);
    }
    // The record is made before the real write, while the old bytes can still be read.
    gDisk.unsynced[*lossy(f)->path].push_back(std::move(undo));
    return realMethods(f)->xWrite(real, buf, amount, offset);
}
// Remembered like a write, with the cut-off tail as the old bytes, but not counted, so the cut
// point falls on writes alone.
int lossyTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gDisk.dead) return SQLITE_IOERR_TRUNCATE;
    sqlite3_file* real = lossy(f)->real();
    Undo undo;
    realMethods(f)->xFileSize(real, &undo.oldSize);
    undo.offset = size;
    if (undo.oldSize > size) {
        undo.old.resize(static_cast<std::size_t>(undo.oldSize - size));
        realMethods(f)->xRead(real, undo.old.data(), static_cast<int>(undo.old.size()), size);
    }
    gDisk.unsynced[*lossy(f)->path].push_back(std::move(undo));
    return realMethods(f)->xTruncate(real, size);
}
int lossySync(sqlite3_file* f, int flags) {
    if (gDisk.dead) return SQLITE_IOERR_FSYNC;
    int rc = realMethods(f)->xSync(lossy(f)->real(), flags);
    // A failed sync promises nothing, so the undo list is dropped on success alone.
    if (rc == SQLITE_OK) gDisk.unsynced.erase(*lossy(f)->path);
    return rc;
}
int lossyFileSize(sqlite3_file* f, sqlite3_int64* size) { return realMethods(f)->xFileSize(lossy(f)->real(), size); }
int lossyLock(sqlite3_file* f, int level) { return realMethods(f)->xLock(lossy(f)->real(), level); }
int lossyUnlock(sqlite3_file* f, int level) { return realMethods(f)->xUnlock(lossy(f)->real(), level); }
int lossyCheckReservedLock(sqlite3_file* f, int* out) {
    return realMethods(f)->xCheckReservedLock(lossy(f)->real(), out);
}
int lossyFileControl(sqlite3_file* f, int op, void* arg) {
    return realMethods(f)->xFileControl(lossy(f)->real(), op, arg);
}
int lossySectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(lossy(f)->real()); }
int lossyDeviceCharacteristics(sqlite3_file* f) { return realMethods(f)->xDeviceCharacteristics(lossy(f)->real()); }
int lossyShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realMethods(f)->xShmMap(lossy(f)->real(), region, size, extend, out);
}
int lossyShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realMethods(f)->xShmLock(lossy(f)->real(), offset, n, flags);
}
void lossyShmBarrier(sqlite3_file* f) { realMethods(f)->xShmBarrier(lossy(f)->real()); }
int lossyShmUnmap(sqlite3_file* f, int deleteFlag) { return realMethods(f)->xShmUnmap(lossy(f)->real(), deleteFlag); }

// Version 2: no memory-mapped reads, so every read goes through xRead.
const sqlite3_io_methods kLossyMethods = {2,
                                          lossyClose,
                                          lossyRead,
                                          lossyWrite,
                                          lossyTruncate,
                                          lossySync,
                                          lossyFileSize,
                                          lossyLock,
                                          lossyUnlock,
                                          lossyCheckReservedLock,
                                          lossyFileControl,
                                          lossySectorSize,
                                          lossyDeviceCharacteristics,
                                          lossyShmMap,
                                          lossyShmLock,
                                          lossyShmBarrier,
                                          lossyShmUnmap,
                                          nullptr,
                                          nullptr};

int lossyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    LossyFile* file = lossy(f);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. Null until
    // the real open has succeeded keeps lossyClose away from a path that was not created.
    file->base.pMethods = nullptr;
    int rc = gDisk.real->xOpen(gDisk.real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // SQLite passes a null name for a temporary file; such files share the empty key.
    file->path = new std::string(name ? name : "");
    file->base.pMethods = &kLossyMethods;
    return SQLITE_OK;
}
int lossyDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Closing a database can delete its journal. After the cut this must fail, or the journal that
    // the reopening recovers from would be lost.
    if (gDisk.dead) return SQLITE_IOERR_DELETE;
    // A new file under the same name must not get the undo records of the deleted one.
    gDisk.unsynced.erase(name);
    return gDisk.real->xDelete(gDisk.real, name, syncDir);
}
int lossyAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gDisk.real->xAccess(gDisk.real, name, flags, out);
}
int lossyFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gDisk.real->xFullPathname(gDisk.real, name, size, out);
}

// Installed as the default VFS while the test runs, so the store opens through it unchanged.
class LossyDisk {
public:
    // Starts from a copy of the real table, so functions that are not replaced here, such as
    // sleeping and randomness, stay the real ones.
    LossyDisk() {
        gDisk.real = sqlite3_vfs_find(nullptr);
        vfs_ = *gDisk.real;
        // Limits SQLite to the first set of VFS functions, so it does not call the later ones
        // copied from the real table.
        vfs_.iVersion = 1;
        // Room for both objects in SQLite's single allocation; LossyFile::real() relies on the
        // second one following the first.
        vfs_.szOsFile = static_cast<int>(sizeof(LossyFile)) + gDisk.real->szOsFile;
        vfs_.zName = "wh-lossy";
        vfs_.pNext = nullptr;
        vfs_.xOpen = lossyOpen;
        vfs_.xDelete = lossyDelete;
        vfs_.xAccess = lossyAccess;
        vfs_.xFullPathname = lossyFullPathname;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Registering the real VFS again with 1 makes it the default for whatever runs afterwards in
    // this process.
    ~LossyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(gDisk.real, 1);
    }

private:
    sqlite3_vfs vfs_{};
};

// ---- the session

using Operation = std::function<bool(Store&)>;  // true when the store acknowledged it

// A single write outside a transaction; an empty lastError() afterwards is taken as the
// acknowledgement.
Operation earn(int coins) {
    return [coins](Store& s) {
        s.setInt("coins", s.getInt("coins") + coins);
        return s.lastError().empty();
    };
}

// The price and the purchase share a transaction. A save with the coins gone and no purchase
// matches none of the ledgers, so a torn commit shows up as a failure.
Operation buy(const std::string& key, int price) {
    return [key, price](Store& s) {
        return s.transaction([&] {
            s.setInt("coins", s.getInt("coins") - price);
            s.setInt(key, 2);
        });
    };
}

Operation packPayout() {
    return [](Store& s) {
        return s.transaction([&] {
            s.setInt("Thousand_", 0);
            s.setInt("coins", s.getInt("coins") + 1000);
        });
    };
}

// The balance goes 100, 1600, 1100, 1000, 1010, 2010, 1910, 1210, 1235, 1135. No two neighbouring
// states are equal, so a lost operation cannot pass for a kept one.
const std::vector<Operation> kSession = {
    earn(100),
    earn(1500),
    buy("UnlockedPlayer1", 500),
    buy("colorPurchased13", 100),
    earn(10),
    packPayout(),
    buy("tyrePurchased12", 100),
    buy("UnlockedPlayer2", 700),
    earn(25),
    buy("colorPurchased25", 100),
};

using Ledger = std::vector<std::pair<std::string, Store::Value>>;

// The ledger after each number of operations, from 0 to all of them.
std::vector<Ledger> ledgers() {
    MemoryStore m;
    // Entry 0 is the empty store, so out[n] is the state after n operations and the list is one
    // longer than the session.
    std::vector<Ledger> out{m.entries()};
    for (const Operation& op : kSession) {
        op(m);
        out.push_back(m.entries());
    }
    return out;
}

std::string describe(const Ledger& l) {
    std::string out;
    for (const auto& [key, value] : l) {
        out +=
            key + "=" +
            (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value)) +
            " ";
    }
    return out;
}

TEST(PowerLossTest, AfterACutAtEveryWriteTheSaveHoldsEveryAcknowledgedOperation) {
    const LossyDisk disk;
    const std::vector<Ledger> expected = ledgers();

    // One whole session first, to count its writes.
    long total = 0;
    {
        test::TempFolder dir;
        gDisk.reset(-1);
        auto s = SqliteStore::open(dir.path()).store;
        ASSERT_TRUE(s);
        for (const Operation& op : kSession) ASSERT_TRUE(op(*s));
        // Read while the store is still open, so writes made on closing are not counted and the
        // cuts fall within the opening and the operations.
        total = gDisk.writes;
    }
    // Also shows that the store really goes through the lossy VFS; otherwise the count would be 0
    // and the loop below would test nothing.
    ASSERT_GT(total, static_cast<long>(kSession.size()));

    for (long cut = 1; cut <= total; ++cut) {
        SCOPED_TRACE("power cut at write " + std::to_string(cut) + " of " + std::to_string(total));
        test::TempFolder dir;
        gDisk.reset(cut);
        // Stays 0 when the cut hits during the opening and no store comes back. The block below
        // closes the store while the disk is still dead, so closing cannot repair what the cut
        // left.
        std::size_t acknowledged = 0;
        {
            SqliteStore::OpenResult opened = SqliteStore::open(dir.path());
            if (opened.store) {
                for (const Operation& op : kSession) {
                    if (!op(*opened.store)) break;
                    ++acknowledged;
                }
            }
        }
        // What the disk kept; the index is rebuilt from the journal, as after a real cut.
        gDisk.reset(-1);
        // The shared index is memory-mapped and bypasses lossyWrite, so the cut did not undo it.
        // Left in place, it could describe journal frames that no longer exist.
        fs::remove(dir.path() / "store.db-shm");
        SqliteStore::OpenResult reopened = SqliteStore::open(dir.path());
        ASSERT_TRUE(reopened.store) << reopened.error;
        EXPECT_EQ(reopened.store->notice(), "") << "a power cut never damages the save";
        const Ledger now = reopened.store->entries();
        // One past the last index stands for "no ledger matched".
        std::size_t after = expected.size();
        // The operation in flight may have become durable without being acknowledged, so two
        // states are right. With 3 acknowledged, the save may hold 1100 coins, or 1000 and
        // colorPurchased13.
        for (std::size_t j = acknowledged; j < expected.size() && j <= acknowledged + 1; ++j) {
            if (expected[j] == now) after = j;
        }
        EXPECT_NE(after, expected.size()) << acknowledged << " operations acknowledged, the save holds "
                                          << describe(now) << "; after them: " << describe(expected[acknowledged]);
    }
}

}  // namespace
}  // namespace wh
