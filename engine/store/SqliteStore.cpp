/*
 * Keeps the save in an SQLite file with a full copy in memory, mirror_, which answers every read.
 * open() makes and locks the folder, then opens, checks and loads the file; a damaged one is
 * renamed and a fresh one started, and one that may not be written gives a session without a
 * connection. A single put changes the mirror first and then the file, a batch the file first and
 * the mirror once it has landed. Keys whose write failed wait in pending_ and go out together with
 * the next write. Keys in balanceBase_ are written as a difference from the value last known to be
 * in the file.
 */
#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "engine/core/SaveFolder.h"
#include "platform/log.h"

namespace wh {

namespace fs = std::filesystem;

namespace {

// "WHKV" in the database header: tells our save from any other SQLite file.
constexpr int kApplicationId = 0x57484B56;
// Kept in user_version and compared for equality: raising it without a conversion makes every
// existing save count as damaged and be moved aside.
constexpr int kSchemaVersion = 1;
// Another copy of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// The CHECK keeps the file to what the mirror can hold, whoever writes it.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) = 'text' OR"
    "  (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// A balance: its change lands on what the file holds, within the 32-bit range.
constexpr const char* kAddChange =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value ="
    " CASE typeof(value) WHEN 'integer' THEN max(-2147483648, min(2147483647, value + ?3)) ELSE excluded.value END"
    " RETURNING value";
constexpr const char* kSelectAll = "SELECT key, value FROM entries";

std::string errnoText(int e) { return std::generic_category().message(e); }

// lstat() looks at the link itself, so a name taken by a dangling link counts as taken.
bool pathExists(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

fs::path withSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

// Only a file whose content SQLite rejects is damaged; a lock, a permission
// or an I/O error says nothing about the content and must never move it aside.
bool isDamage(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must outlive the
// step that follows. The callers bind and step within one call, and bind anew before the next
// step.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty key is a real key.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// The first column of the first row of sql, as an integer.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    // Without a row rc stays SQLITE_DONE, which is not SQLITE_OK, so the callers take a missing
    // row as a failure and out keeps its old value.
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // Copied before the finalize below, which frees the column's memory; SQL NULL becomes an
        // empty string.
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Percent-encodes a path for a "file:" URI. Without it a "?" in a folder name would start the
// query part and cut the path short: "my save?" becomes "my%20save%3F". The slash stays, as it
// separates the folders.
std::string uriPath(const fs::path& p) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 gives two valid hex digits: 0xC3 shifts to 12 and masks
    // to 3, written "%C3".
    for (unsigned char c : p.string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Renames the damaged file, with its journals, to a free "<file>.damaged-<time>" name.
bool moveAside(const fs::path& file, fs::path& aside, std::string& reason) {
    std::string base = file.string() + ".damaged-" + fileTimestamp();
    aside = base;
    // Tries the plain name, then "-2" up to "-999". The -wal name must be free too, or the rename
    // below would overwrite the journal of an earlier copy.
    for (int n = 2; pathExists(aside) || pathExists(withSuffix(aside, "-wal")); ++n) {
        if (n > 999) {
            reason = "too many damaged copies already";
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    // The main file goes first: if this fails, nothing has moved and the save is as it was.
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        reason = errnoText(errno);
        return false;
    }
    // A journal left behind would be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path from = withSuffix(file, suffix);
        struct stat st;
        if (::lstat(from.c_str(), &st) != 0) continue;
        // A journal with content may hold the player's last commits, so it follows the damaged
        // copy under its new name. An empty one, or one that cannot be renamed, is deleted; if
        // that fails too, the whole move is reported as failed.
        if (st.st_size > 0 && ::rename(from.c_str(), withSuffix(aside, suffix).c_str()) == 0) continue;
        if (::unlink(from.c_str()) != 0) {
            reason = "cannot remove " + from.string() + ": " + errnoText(errno);
            return false;
        }
    }
    ::unlink(withSuffix(file, "-shm").c_str());  // an index only; SQLite rebuilds it
    return true;
}

// Why we may not write the save, or empty when we may.
std::string readOnlyReason(const fs::path& dir, const fs::path& file) {
    if (::access(dir.c_str(), W_OK) != 0) return "the save folder is read-only (" + errnoText(errno) + ")";
    // A missing file is no obstacle, since a writable folder lets it be created.
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
        return "the save file is read-only (" + errnoText(errno) + ")";
    }
    return {};
}

std::string folderError(const fs::path& dir, const std::string& reason) {
    return "cannot open the save folder " + dir.string() + ": " + reason;
}

}  // namespace

SqliteStore::Attempt SqliteStore::fromCode(sqlite3* db, int rc) {
    // The text comes from the connection, so this has to run before closeDb() or any further
    // statement on it.
    Attempt a{isDamage(rc) ? Outcome::Damaged : Outcome::Failed, describe(db, rc)};
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) a.reason += " (is another copy of the game running?)";
    return a;
}

SqliteStore::SqliteStore(fs::path file, fs::path dbFile, SaveFolderLock lock)
    : file_(std::move(file)), dbFile_(std::move(dbFile)), lock_(std::move(lock)) {}

SqliteStore::~SqliteStore() {
    // A last try for the keys not yet saved: commitBatch() adds them to the empty batch itself.
    // The members, lock_ among them, are destroyed after this body, so the folder lock is held
    // until the connection has been closed.
    if (db_ && !pending_.empty()) commitBatch({}, false);
    closeDb();
}

std::unique_ptr<SqliteStore> SqliteStore::locked(const fs::path& saveDir, std::string& why) {
    std::optional<SaveFolderLock> lock = SaveFolderLock::take(saveDir, why);
    if (!lock) return nullptr;
    // Links above the folder are the player's own layout; inside it none is followed.
    std::error_code ec;
    // SQLITE_OPEN_NOFOLLOW refuses a link anywhere in the path, so SQLite gets the resolved folder
    // in dbFile_. The messages and the file calls keep the path as given, in file_. If it cannot
    // be resolved, both are the same.
    const fs::path real = fs::canonical(saveDir, ec);
    std::unique_ptr<SqliteStore> store(
        new SqliteStore(saveDir / kFileName, (ec ? saveDir : real) / kFileName, std::move(*lock)));
    // With the lock held no other copy is writing: what a killed write left can go.
    for (const fs::path& folder : {saveDir, saveDir / "ghosts"}) {
        if (const int stray = removeStrayTemporaries(folder); stray > 0) {
            logInfo("store: removed " + std::to_string(stray) + " unfinished temporary file(s) of a stopped run from " +
                    folder.string());
        }
    }
    return store;
}

SqliteStore::OpenResult SqliteStore::open(const fs::path& saveDir) {
    OpenResult result;
    std::string reason;
    // The folder must exist before locked() can take its lock, and the lock must be held before
    // the file is opened or moved.
    if (!ensureSaveFolder(saveDir, reason)) {
        result.error = folderError(saveDir, reason);
        return result;
    }
    std::unique_ptr<SqliteStore> store = locked(saveDir, reason);
    if (!store) {
        result.error = folderError(saveDir, reason);
        return result;
    }
    const std::string file = store->file_.string();
    // Runs at most twice: the first pass may find damage and move the file aside, the second
    // starts a fresh one. Damage in the second pass is an error, so a folder that keeps giving bad
    // files cannot loop.
    for (int attempt = 0;; ++attempt) {
        Attempt a = store->openReadWrite();
        if (a.outcome == Outcome::Failed) {
            // Only a folder or file we may not write gets the read-only session;
            // a lock or an I/O error is reported, so the player can fix it.
            const std::string readOnly = readOnlyReason(saveDir, store->file_);
            if (readOnly.empty()) {
                result.error = folderError(saveDir, a.reason);
                return result;
            }
            Attempt ro = store->loadReadOnly();
            if (ro.outcome == Outcome::Failed) {
                result.error = folderError(saveDir, readOnly + ", and the save file cannot be read: " + ro.reason);
                return result;
            }
            if (ro.outcome == Outcome::Ok) {
                store->readOnlyReason_ = readOnly;
                store->lastError_ = "cannot save to " + file + ": " + readOnly;
                // Each later put fails with this same reason; noting it as logged keeps
                // writeFailed() from repeating it for every value.
                store->loggedReason_ = readOnly;
                logError("store: " + store->lastError_ + "; progress of this session will not be kept");
                result.store = std::move(store);
                return result;
            }
            // The file can be read but its content is damaged, so it goes the way of a damaged
            // save. With only the file write-protected the rename below can still work; in a
            // read-only folder it fails and open() reports that.
            a = ro;
        }
        if (a.outcome == Outcome::Ok) {
            result.store = std::move(store);
            return result;
        }
        if (attempt > 0) {
            result.error = folderError(saveDir, "a fresh save file could not be started: " + a.reason);
            return result;
        }
        fs::path aside;
        // The connection is closed by now, as openReadWrite() closes it on every result but Ok, so
        // no open handle follows the renamed file.
        if (!moveAside(store->file_, aside, reason)) {
            result.error = folderError(saveDir, "the save file " + file + " cannot be read (" + a.reason +
                                                    ") and cannot be moved aside: " + reason);
            return result;
        }
        logError("store: cannot read the save file " + file + " (" + a.reason + "); kept it as " + aside.string() +
                 " and started a fresh save");
        store->notice_ = "Your saved progress could not be read; it was kept as " + aside.string() +
                         " and a fresh save was started.";
    }
}

SqliteStore::Attempt SqliteStore::openReadWrite() {
    // Made here, not by SQLite, which would create it 0644. SQLite gives the
    // -wal and -shm files the mode of this one.
    // Neither the save nor its journals are followed through a link: SQLite
    // would write wherever the link points.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (std::string refused = unsafeSaveFile(withSuffix(file_, suffix)); !refused.empty()) {
            return {Outcome::Failed, refused};
        }
    }
    std::string why;
    // A new save starts here as an empty file, which prepareSchema() recognises as fresh. SQLite
    // itself is opened without the create flag.
    int fd = openSaveFile(file_, O_RDWR | O_CREAT, why);
    if (fd < 0) return {Outcome::Failed, why};
    struct stat st;
    // The mask leaves just the permission bits. A save found with 0644 is narrowed to its owner.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = withSuffix(file_, suffix);
        if (::stat(side.c_str(), &st) == 0 && (st.st_mode & 0777) != 0600) ::chmod(side.c_str(), 0600);
    }

    int rc = sqlite3_open_v2(dbFile_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle in db_; its message is read first, then the
        // handle is closed.
        Attempt a = fromCode(db_, rc);
        closeDb();
        return a;
    }
    // Closing the last connection checkpoints and deletes the -wal; until the
    // file proves readable, that -wal may be the player's data and must stay.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite may quietly open a write-protected file for reading although writing was asked for.
    // Taken as a failure, it leads open() to the read-only session.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        closeDb();
        return {Outcome::Failed, "the save file is read-only"};
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The order matters: the table must exist before it can be loaded, and before the two
    // statements that name it can be prepared.
    Attempt a = prepareSchema();
    if (a.outcome == Outcome::Ok) a = load(db_);
    if (a.outcome == Outcome::Ok) {
        rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db_, kAddChange, -1, SQLITE_PREPARE_PERSISTENT, &addChange_, nullptr);
        if (rc != SQLITE_OK) a = fromCode(db_, rc);
    }
    // The file has proved readable, so a later close may fold the -wal into it again. On failure
    // the setting stays on, and the close leaves the -wal in place for moveAside() or the next
    // start.
    if (a.outcome == Outcome::Ok)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    else
        closeDb();
    return a;
}

SqliteStore::Attempt SqliteStore::prepareSchema() {
    std::int64_t applicationId = 0, version = 0, objects = 0;
    int rc = queryInt(db_, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryInt(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt(db_, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return fromCode(db_, rc);

    // A file just created has no objects and zero in both header fields. Another program's
    // database usually has tables, so it is not fresh, and its application id then gives it away.
    const bool fresh = objects == 0 && applicationId == 0 && version == 0;
    if (!fresh && applicationId != kApplicationId) return {Outcome::Damaged, "it is not a save file of this game"};
    if (!fresh && version != kSchemaVersion) {
        return {Outcome::Damaged, "it has save format " + std::to_string(version) + ", this game reads format " +
                                      std::to_string(kSchemaVersion)};
    }

    std::string mode;
    rc = queryText(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fromCode(db_, rc);
    if (mode != "wal") logError("store: the WAL journal is not available for " + file_.string() + " (" + mode + ")");
    // With WAL, FULL syncs the journal at each commit; with NORMAL a power cut could lose the last
    // commits that were reported as saved.
    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Failed, describe(db_, rc)};

    if (fresh) {
        // One transaction for the table and both header fields: a stop halfway leaves the file
        // fresh, not a table without our id, which the next start would take for a foreign file.
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Attempt a = fromCode(db_, rc);
            // sqlite3_exec() stops at the statement that failed and leaves the transaction open.
            // The reason was taken above, before this call could replace the message.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return a;
        }
        return {};
    }
    // A truncated or overwritten page may only show when it is read.
    std::string check;
    rc = queryText(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fromCode(db_, rc);
    // quick_check answers with the single row "ok" or with a list of problems; the first line of
    // the first one is enough for the message.
    if (check != "ok") return {Outcome::Damaged, "the file is damaged: " + check.substr(0, check.find('\n'))};
    return {};
}

SqliteStore::Attempt SqliteStore::load(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Our header but not our table: a layout we do not know.
        bool layout = (rc & 0xff) == SQLITE_ERROR || isDamage(rc);
        return {layout ? Outcome::Damaged : Outcome::Failed, describe(db, rc)};
    }
    // Collected apart and moved into mirror_ once every row has been read, so a failure halfway
    // leaves the mirror untouched.
    Values loaded;
    Attempt a;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            a = {Outcome::Damaged, "an entry has a key that is not text"};
            break;
        }
        // Points into the current row, which the next step invalidates, so the map gets a copy.
        // The length comes from SQLite, which keeps a zero byte inside a key.
        std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        int type = sqlite3_column_type(stmt, 1);
        if (type == SQLITE_INTEGER) {
            std::int64_t n = sqlite3_column_int64(stmt, 1);
            // The table's CHECK protects files that were made with it; a table of the same name
            // may lack it, and the cast below would turn 2147483648 into a negative balance.
            if (n < INT32_MIN || n > INT32_MAX) {
                a = {Outcome::Damaged, "the entry \"" + printableKey(key) + "\" is out of the 32-bit range"};
                break;
            }
            loaded.emplace(std::string(key), static_cast<int>(n));
        } else if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            loaded.emplace(std::string(key),
                           std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
        } else {
            a = {Outcome::Damaged, "the entry \"" + printableKey(key) + "\" is neither a number nor text"};
            break;
        }
    }
    // After a break rc is still SQLITE_ROW, but the outcome is already Damaged, and its more exact
    // reason is kept.
    if (a.outcome == Outcome::Ok && rc != SQLITE_DONE) a = fromCode(db, rc);
    sqlite3_finalize(stmt);
    if (a.outcome == Outcome::Ok) mirror_ = std::move(loaded);
    return a;
}

// Fills the mirror through a connection of its own that is closed again. db_ stays null, and that
// is what makes every later write of the session fail with readOnlyReason_.
SqliteStore::Attempt SqliteStore::loadReadOnly() {
    // No save yet in a folder we may not write: the session starts empty instead of failing.
    if (!pathExists(file_)) {
        mirror_.clear();
        return {};
    }
    struct stat wal;
    const bool walHasData = ::stat(withSuffix(file_, "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    // mode=ro needs the -shm index, which a read-only folder may not let SQLite
    // create; immutable reads the main file alone, fine once the -wal is empty.
    std::vector<const char*> modes{"?mode=ro"};
    // An immutable open ignores the -wal, so with data in it the latest commits would silently be
    // missing.
    if (!walHasData) modes.push_back("?immutable=1");
    Attempt a;
    for (const char* mode : modes) {
        const std::string uri = "file:" + uriPath(dbFile_) + mode;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        if (rc == SQLITE_OK) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::int64_t applicationId = 0, version = 0, objects = 0;
        if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA application_id", applicationId);
        if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
        if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) {
            a = fromCode(db, rc);
        } else if (objects == 0 && applicationId == 0 && version == 0) {
            mirror_.clear();
            a = {};
        } else if (applicationId != kApplicationId || version != kSchemaVersion) {
            a = {Outcome::Damaged, "it is not a save file of this game in a format it reads"};
        } else {
            a = load(db);
        }
        sqlite3_close_v2(db);
        // Ok and Damaged are answers about the content and end the search; a failure to open or
        // read gives the next mode a chance.
        if (a.outcome != Outcome::Failed) break;
    }
    return a;
}

// The statements go first, since sqlite3_close_v2() would keep the connection alive until they are
// finalized. Everything is set to null, so a second call does nothing and the write methods see
// that there is no connection.
void SqliteStore::closeDb() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (addChange_) sqlite3_finalize(addChange_);
    addChange_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

const Store::Value* SqliteStore::stored(std::string_view key) const {
    // The result points into mirror_, so it must not be kept across a reopen, which loads a new
    // mirror.
    auto it = mirror_.find(key);
    return it == mirror_.end() ? nullptr : &it->second;
}

// The mirror changes before the file does and keeps the value when the write fails, so the game
// goes on with it. saved() reads it from there.
void SqliteStore::put(std::string_view key, Value value) {
    auto it = mirror_.find(key);
    if (it == mirror_.end())
        mirror_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    saved(key);
}

bool SqliteStore::run(const char* sql, std::string& reason) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    reason = describe(db_, rc);
    // syncFailed() reads this code later to tell whether the write may have landed after all.
    lastCode_ = sqlite3_extended_errcode(db_);
    return false;
}

bool SqliteStore::commit(const Values& values) { return commitBatch(values, false); }

bool SqliteStore::commitReplacing(const Values& values) { return commitBatch(values, true); }

bool SqliteStore::commitBatch(const Values& values, bool replacing) {
    // The keys not yet saved go with this commit, so that the file never holds
    // a later operation without an earlier one. A replacing commit drops them:
    // they belonged to the save that goes.
    Values all = values;
    if (!replacing) {
        for (const std::string& key : pending_) {
            // emplace() does not overwrite, so a key that is also in the batch keeps the batch's
            // value: with 5 waiting and 9 in the batch, 9 is written.
            if (const Value* v = stored(key)) all.emplace(key, *v);
        }
    }
    std::string reason;
    if (!writeCommit(all, replacing, reason)) {
        std::string keys;
        for (const auto& entry : values) keys += (keys.empty() ? "\"" : ", \"") + printableKey(entry.first) + "\"";
        lastError_ = "cannot save " + keys + " to " + file_.string() + ": " + reason;
        logError("store: " + lastError_ + " (none of them changed)");
        return false;
    }
    // Reached only when the write has landed, so the mirror takes the batch as a whole or not at
    // all.
    if (replacing) mirror_.clear();
    for (const auto& [key, value] : all) mirror_.insert_or_assign(key, value);
    pending_.clear();
    // Has to follow the loop above, which stored the totals as asked for: for a balance the file
    // may have arrived at another total, and that one counts. savedAgain() in turn needs pending_
    // to be empty.
    settle();
    savedAgain();
    return true;
}

bool SqliteStore::writeCommit(const Values& all, bool replacing, std::string& reason) {
    // The reason to report when there is no connection; a failing statement overwrites it.
    reason = readOnlyReason_;
    landed_.clear();
    lastCode_ = 0;
    // IMMEDIATE takes the write lock at once, so a copy holding it makes us wait or fail here and
    // not halfway through the entries.
    bool ok = db_ != nullptr && run("BEGIN IMMEDIATE", reason);
    // With the rows gone a balance finds nothing to add to, so its insert writes the total itself
    // and not the difference.
    if (ok && replacing) ok = run("DELETE FROM entries", reason);
    for (auto it = all.begin(); ok && it != all.end(); ++it) ok = persist(it->first, it->second, reason);
    if (ok) ok = run("COMMIT", reason);
    if (ok) return true;
    if (db_ != nullptr) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // These totals belong to the transaction that was just rolled back; settle() must not take
    // them over.
    landed_.clear();
    // After another kind of error the commit is known not to be in the file. After a failed sync
    // it may be, so the file is opened again and looked at.
    if (!syncFailed() || !reopenAfterFailure()) return false;
    // The mirror now comes from the file. For a replacing commit the number of entries must match
    // too, as one left over would mean that the old save is still there.
    bool holds = !replacing || mirror_.size() == all.size();
    for (const auto& [key, value] : all) {
        const Value* now = stored(key);
        holds = holds && now != nullptr && *now == value;
    }
    if (holds) logError("store: saving to " + file_.string() + " reported " + reason + ", but the save file holds it");
    return holds;
}

// Only a failed sync comes after the last frame of a commit was written.
bool SqliteStore::syncFailed() const { return lastCode_ == SQLITE_IOERR_FSYNC || lastCode_ == SQLITE_IOERR_DIR_FSYNC; }

bool SqliteStore::reopenAfterFailure() {
    if (db_ == nullptr) return false;
    // Taken out before the reopen, because load() replaces the mirror with what the file holds.
    Values session;  // values of this session that never reached the file
    for (const std::string& key : pending_) {
        if (const Value* v = stored(key)) session.emplace(key, *v);
    }
    // The -wal stays as it is for the open to recover from, as the next start would.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDb();
    const Attempt a = openReadWrite();
    if (a.outcome != Outcome::Ok) {
        closeDb();
        // db_ stays null from here on, and persist() gives this text as the reason for each later
        // write.
        readOnlyReason_ = "the save file could not be opened again after a failed write: " + a.reason;
        logError("store: " + readOnlyReason_ + "; progress of this session will not be kept");
        return false;
    }
    // The failed write may have landed, and an old base would then add its change twice. With base
    // 100 and total 130 written, the file holds 130; sending 130 again would add 30 and make 160,
    // while the new base 130 adds 0.
    for (auto& [key, base] : balanceBase_) {
        const Value* v = stored(key);
        const int* n = v != nullptr ? std::get_if<int>(v) : nullptr;
        base = n != nullptr ? *n : 0;
    }
    // A value the file turns out to hold is no longer unsaved. The others go back over what was
    // loaded and stay in pending_ for the next write.
    for (const auto& [key, value] : session) {
        const Value* now = stored(key);
        if (now != nullptr && *now == value)
            pending_.erase(key);
        else
            mirror_.insert_or_assign(key, value);
    }
    return true;
}

// From this call on an int under the key is written as a change, not as a fixed value. The first
// call sets the base and later ones leave it alone; a missing key or a text counts as 0.
void SqliteStore::balanceKey(std::string_view key) {
    if (balanceBase_.find(key) != balanceBase_.end()) return;
    const Value* v = stored(key);
    const int* n = v != nullptr ? std::get_if<int>(v) : nullptr;
    balanceBase_.emplace(std::string(key), n != nullptr ? *n : 0);
}

// The balances of a write that landed take the totals the file took.
void SqliteStore::settle() {
    // Say the base is 100, the game puts 130 and the file meanwhile holds 150: the write adds 30,
    // the file takes 180, and both the mirror and the base become 180. Without the new base the
    // next change would be counted from 100 again.
    for (const auto& [key, total] : landed_) {
        mirror_.insert_or_assign(key, total);
        balanceBase_.insert_or_assign(key, total);
    }
    landed_.clear();
}

// A copy of the mirror, so it includes values that have not reached the file yet.
std::vector<std::pair<std::string, Store::Value>> SqliteStore::entries() const {
    return {mirror_.begin(), mirror_.end()};
}

// Writes a key whose new value put() has already placed in the mirror: alone when nothing is
// waiting, otherwise together with all waiting keys.
void SqliteStore::saved(std::string_view key) {
    std::string reason;
    if (!pending_.empty()) {
        // With the keys not yet saved, as one commit.
        pending_.emplace(key);
        Values all;
        // The dereference needs a value in mirror_ for every waiting key, so whatever removes a
        // key from the mirror must take it out of pending_ as well.
        for (const std::string& k : pending_) all.emplace(k, *stored(k));
        if (!writeCommit(all, false, reason)) {
            writeFailed(key, reason);
            return;
        }
        pending_.clear();
        settle();
        savedAgain();
        return;
    }
    landed_.clear();
    lastCode_ = 0;
    // Outside a transaction the one statement commits itself, which spares the BEGIN and COMMIT of
    // writeCommit().
    if (persist(key, *stored(key), reason)) {
        settle();
        return;
    }
    landed_.clear();
    // Must come before the reopen, which carries over just the keys in pending_; otherwise the
    // value just put would be lost to the older one in the file.
    pending_.emplace(key);
    // The file may hold it all the same; the reopen takes it off the unsaved keys then.
    if (syncFailed() && reopenAfterFailure() && pending_.find(key) == pending_.end()) {
        logError("store: saving \"" + printableKey(key) + "\" to " + file_.string() + " reported " + reason +
                 ", but the save file holds it");
        return;
    }
    writeFailed(key, reason);
}

bool SqliteStore::persist(std::string_view key, const Value& value, std::string& reason) {
    if (!db_) {
        reason = readOnlyReason_;
        return false;
    }
    // A balance that is given a text falls through to the plain upsert, as a text has no
    // difference to add.
    if (const int* n = std::get_if<int>(&value)) {
        if (auto base = balanceBase_.find(key); base != balanceBase_.end())
            return persistChange(key, *n, base->second, reason);
    }
    bindText(upsert_, 1, key);
    if (const int* n = std::get_if<int>(&value))
        sqlite3_bind_int(upsert_, 2, *n);
    else
        bindText(upsert_, 2, std::get<std::string>(value));
    int rc = sqlite3_step(upsert_);
    // Ends the statement so that it can be bound again and holds no lock; the error of the step
    // can still be read afterwards.
    sqlite3_reset(upsert_);
    if (rc == SQLITE_DONE) return true;
    reason = describe(db_, rc);
    lastCode_ = sqlite3_extended_errcode(db_);
    return false;
}

// Sends both the total and the difference from base: the total is used when the file has no number
// under the key, the difference when it has one. The SQL clamps the sum, so 2147483600 plus 100
// stays at 2147483647.
bool SqliteStore::persistChange(std::string_view key, int total, std::int64_t base, std::string& reason) {
    bindText(addChange_, 1, key);
    sqlite3_bind_int(addChange_, 2, total);
    // Subtracted in 64 bits, since a total of 2147483647 over a base of -1 would overflow an int.
    sqlite3_bind_int64(addChange_, 3, std::int64_t{total} - base);
    int rc = sqlite3_step(addChange_);
    if (rc == SQLITE_ROW) {
        // The value the file arrived at, which can differ from total. It waits in landed_ until
        // the caller knows that the whole write succeeded.
        landed_.insert_or_assign(std::string(key), sqlite3_column_int(addChange_, 0));
        // The row arrives before the statement is finished. This step completes it, and outside a
        // transaction commits it, so an error can still appear here.
        rc = sqlite3_step(addChange_);
    }
    sqlite3_reset(addChange_);
    if (rc == SQLITE_DONE) return true;
    reason = describe(db_, rc);
    lastCode_ = sqlite3_extended_errcode(db_);
    return false;
}

void SqliteStore::writeFailed(std::string_view key, const std::string& reason) {
    pending_.emplace(key);
    lastError_ = "cannot save \"" + printableKey(key) + "\" to " + file_.string() + ": " + reason;
    // With the disk full every put would log the same line; it is logged once for each change of
    // reason, while lastError_ still names the latest key.
    if (reason == loggedReason_) return;
    loggedReason_ = reason;
    logError("store: " + lastError_ + " (the value is kept for this session and saved again with the next write)");
}

void SqliteStore::savedAgain() {
    // Nothing to announce when no write had failed, and too early while a key is still waiting.
    if (lastError_.empty() || !pending_.empty()) return;
    lastError_.clear();
    // Forgotten, so that the same failure is logged again if it comes back later.
    loggedReason_.clear();
    logInfo("store: saving to " + file_.string() + " works again; every value is saved");
}

}  // namespace wh
