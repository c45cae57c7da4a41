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
//   again with the next write that succeeds.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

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

private:
    enum class Outcome { Ok, Damaged, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };

    explicit SqliteStore(std::filesystem::path file);
    static Attempt fromCode(sqlite3* db, int rc);

    Attempt openReadWrite();
    Attempt loadReadOnly();
    Attempt prepareSchema();
    Attempt load(sqlite3* db);
    void closeDb();

    bool commitBatch(const Values& values, bool replacing);
    void saved(std::string_view key);
    bool persist(std::string_view key, const Value& value, std::string& reason);
    bool run(const char* sql, std::string& reason);
    void writeFailed(std::string_view key, const std::string& reason);
    void flushPending();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Values mirror_;
    std::set<std::string, std::less<>> pending_;  // keys whose last write did not reach the file
    std::string readOnlyReason_;
    std::string lastError_;
    std::string loggedReason_;  // the failure last logged, so a failing disk logs once, not every frame
    std::string notice_;
};

}  // namespace wh
