#pragma once
// The player's save: one SQLite file in the save folder, mirrored in memory.
//
// Reads come from the mirror, loaded when the store opens. Each write updates
// the mirror, then runs one autocommit statement on a WAL-journal database; a
// transaction is one BEGIN IMMEDIATE .. COMMIT and reaches the mirror only when
// it committed. We run with synchronous=FULL: every commit syncs the -wal
// before it returns, so an acknowledged purchase survives a power cut, not only
// a killed process (bench/store measures what the sync costs per write).
//
// No file in the save folder is followed through a symbolic link: the save and
// its -wal and -shm must be regular files of ours, or the store refuses to open.
// The folder itself may lie below links (a linked home folder).
//
// One store per save folder: it holds the folder's lock (SaveFolderLock) while
// open, and a second copy of the game is refused. Balances (setBalance) are
// saved as changes applied to what the file holds inside the commit, so even
// two writers would lose no coins.
//
// Failures never throw out of here:
// - The save folder cannot be created or read: open() returns no store and an
//   error to print ("cannot open the save folder X: reason").
// - The file is not a save we can read (not a database, truncated, another
//   layout): it is renamed to "store.db.damaged-YYYYMMDD-HHMMSS" next to it,
//   a fresh save starts, and notice() holds the message for the player.
//   A busy, locked or unreadable-by-permission file is never treated as damaged.
// - The folder or file is read-only: the store opens with what the file holds
//   and every write stays in the mirror only; lastError() says so from the start.
//   A save locked by another program is an open error, not a read-only session.
// - A write fails (disk full, I/O error): an error line is logged, the value
//   stays in the mirror, lastError() tells, and the unsaved keys are written
//   again with the next write, in one commit with it.
// - A commit whose sync failed may be in the file all the same (its frames
//   were written; the next open recovers them): the file is opened again and
//   the mirror becomes what it holds, so the game shows what the next start reads.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/SaveFolderLock.h"
#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace wh {

class SqliteStore final : public Store {
public:
    static constexpr const char* kFileName = "store.db";

    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // null when the save folder cannot be used
        std::string error;                   // why, when store is null; ready to print
    };

    // Opens the store in saveDir, creating the folder (0700, with any missing
    // parents) and the file (0600) when they are missing.
    static OpenResult open(const std::filesystem::path& saveDir);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::vector<std::pair<std::string, Value>> entries() const override;
    std::string lastError() const override { return lastError_; }
    std::string notice() const override { return notice_; }

    const std::filesystem::path& file() const { return file_; }
    // False when writes cannot reach the file at all (read-only folder or file).
    bool writable() const { return db_ != nullptr; }

protected:
    const Value* stored(std::string_view key) const override;
    void put(std::string_view key, Value value) override;
    bool commit(const Values& values) override;
    bool commitReplacing(const Values& values) override;
    void balanceKey(std::string_view key) override;

private:
    enum class Outcome { Ok, Damaged, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };

    SqliteStore(std::filesystem::path file, std::filesystem::path dbFile, SaveFolderLock lock);
    static Attempt fromCode(sqlite3* db, int rc);
    // A store on saveDir holding its lock, its strays cleaned; null (why says why) when in use.
    static std::unique_ptr<SqliteStore> locked(const std::filesystem::path& saveDir, std::string& why);

    Attempt openReadWrite();
    Attempt loadReadOnly();
    Attempt prepareSchema();
    Attempt load(sqlite3* db);
    void closeDb();

    bool commitBatch(const Values& values, bool replacing);
    // One BEGIN .. COMMIT of all; false, with the reason, when the file does not hold it.
    bool writeCommit(const Values& all, bool replacing, std::string& reason);
    bool syncFailed() const;
    bool reopenAfterFailure();
    void savedAgain();
    void saved(std::string_view key);
    bool persist(std::string_view key, const Value& value, std::string& reason);
    bool persistChange(std::string_view key, int total, std::int64_t base, std::string& reason);
    void settle();
    bool run(const char* sql, std::string& reason);
    void writeFailed(std::string_view key, const std::string& reason);

    std::filesystem::path file_;
    std::filesystem::path dbFile_;  // file_ below the folder's real path: SQLite refuses a link anywhere in it
    SaveFolderLock lock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* addChange_ = nullptr;
    int lastCode_ = 0;  // of the last statement that failed
    // Each balance's total as this store last saw it in the file, and the
    // totals the file took for the balances of the write under way.
    std::map<std::string, std::int64_t, std::less<>> balanceBase_;
    std::map<std::string, int, std::less<>> landed_;
    Values mirror_;
    std::set<std::string, std::less<>> pending_;  // keys whose last write did not reach the file
    std::string readOnlyReason_;
    std::string lastError_;
    std::string loggedReason_;  // the failure last logged, so a failing disk logs once, not every frame
    std::string notice_;
};

}  // namespace wh
