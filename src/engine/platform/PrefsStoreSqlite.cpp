// The SQLite preference store: a table of keys with their kind and value, in WAL mode.
//
// Durability. The store runs in WAL mode with synchronous=NORMAL: a commit appends its pages to
// the -wal file with write() and returns without fsync. A killed process loses nothing that was
// committed, because the pages are already in the kernel's cache and the next open replays the
// log. A power cut or kernel crash can lose the last few commits (never corrupt the file); that is
// the price of a save of some 20 us instead of a multi-millisecond fsync per change of progress.
//
// Checkpoints (copying the log back into the main file, with two fsyncs: milliseconds) are kept
// off the save's path: SQLite's automatic checkpoint would run inside whichever COMMIT crosses the
// threshold. Instead a WAL hook wakes a background thread, which checkpoints PASSIVE on its own
// connection and never blocks the writer. Hazard: SQLite rewinds the log only when a write starts
// with every frame already copied, so a writer that never pauses grows the log without end. The
// game saves with idle frames between, which lets the thread catch up; for a writer that does
// not, past kForcedCheckpointPages the writer runs the checkpoint itself (a rare slow save).
// Close runs one last PASSIVE checkpoint.

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKindInt = 0;
constexpr int kKindString = 1;
// About 4 MB of log at 4 KB pages: a thousand saves of one key, fewer of many.
constexpr int kCheckpointPages = 1000;
constexpr int kForcedCheckpointPages = 4 * kCheckpointPages;
constexpr int kBusyTimeoutMs = 2000;

std::string SqliteError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_stmt* get() const { return stmt; }
    // Steps to the end and resets, so the statement holds no lock between saves.
    bool Run() {
        int rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* stmt = nullptr;
};

// Runs PASSIVE checkpoints on a thread of its own when the writer's log has grown.
class Checkpointer {
public:
    ~Checkpointer() { Stop(); }

    void Start(const std::string& path) {
        stopping = false;
        requested = false;
        worker = std::thread([this, path] { Run(path); });
    }
    void Stop() {
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }
    void Request() {
        {
            std::lock_guard lock(mutex);
            if (requested) return;
            requested = true;
        }
        wake.notify_one();
    }

private:
    void Run(const std::string& path) {
        sqlite3* db = nullptr;
        // A connection finds the log only on its first read: until then a checkpoint through it
        // silently does nothing.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                         nullptr) != SQLITE_OK) {
            Log::Warning("PlayerPrefs: no background checkpoints for " + path + ": " + SqliteError(db));
            sqlite3_close(db);
            return;
        }
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return requested || stopping; });
                if (stopping) break;
                requested = false;
            }
            const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) Log::Warning("PlayerPrefs: checkpoint failed: " + SqliteError(db));
        }
        sqlite3_close(db);
    }

    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
};

// Runs inside each COMMIT on the main thread, after the commit is durable against a kill.
int OnWalCommit(void* checkpointer, sqlite3* db, const char*, int pagesInLog) {
    if (pagesInLog >= kForcedCheckpointPages) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pagesInLog >= kCheckpointPages) {
        static_cast<Checkpointer*>(checkpointer)->Request();
    }
    return SQLITE_OK;
}

enum class OpenResult { Ok, Corrupt, Failed };

// The connection, its prepared statements and its checkpoint thread.
struct Store {
    sqlite3* db = nullptr;
    std::string path;
    Statement begin, commit, rollback, upsert, erase, eraseAll;
    Checkpointer checkpointer;
    PrefRows committed;  // filled by the open's read
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The single text result of a pragma such as journal_mode or quick_check.
int PragmaText(sqlite3* db, const char* sql, std::string& result) {
    Statement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        result = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<PrefValue> ReadRow(sqlite3_stmt* row, const std::string& key) {
    const int kind = sqlite3_column_int(row, 1);
    if (kind == kKindInt && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
            return PrefValue::Int(static_cast<int32_t>(number));
        }
        Log::Warning("PlayerPrefs: key \"" + key + "\": integer " + std::to_string(number) +
                     " is outside the 32-bit range; skipped");
        return std::nullopt;
    }
    if (kind == kKindString && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 3));
        return PrefValue::Text(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 3))));
    }
    Log::Warning("PlayerPrefs: key \"" + key + "\" has no value of its kind " + std::to_string(kind) + "; skipped");
    return std::nullopt;
}

int LoadRows(Store& store) {
    Statement select;
    int rc = select.Prepare(store.db, "SELECT key, kind, ivalue, svalue FROM prefs");
    if (rc != SQLITE_OK) return rc;
    store.committed.clear();
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        if (std::optional<PrefValue> value = ReadRow(select.get(), key)) store.committed.emplace(std::move(key), std::move(*value));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrepareStatements(Store& store) {
    struct Entry {
        Statement* statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&store.begin, "BEGIN IMMEDIATE"},
        {&store.commit, "COMMIT"},
        {&store.rollback, "ROLLBACK"},
        {&store.upsert,
         "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, svalue = excluded.svalue"},
        {&store.erase, "DELETE FROM prefs WHERE key = ?1"},
        {&store.eraseAll, "DELETE FROM prefs"},
    };
    for (const Entry& entry : entries) {
        if (int rc = entry.statement->Prepare(store.db, entry.sql); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

void FinalizeStatements(Store& store) {
    for (Statement* statement : {&store.begin, &store.commit, &store.rollback, &store.upsert, &store.erase, &store.eraseAll}) {
        statement->Finalize();
    }
}

// Sets the connection up and reads the table. The first read of a damaged file fails here with
// NOTADB or CORRUPT, so every step's code is passed back for the caller to sort.
int Configure(Store& store, std::string& problem) {
    sqlite3* db = store.db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string mode;
    if (int rc = PragmaText(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return rc;
    if (mode != "wal") Log::Warning("PlayerPrefs: " + store.path + " could not use WAL (mode " + mode + ")");
    if (int rc = Exec(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return rc;
    // Truncates an outgrown log when it is next restarted, so a starved checkpoint costs disk once.
    if (int rc = Exec(db, "PRAGMA journal_size_limit=16777216"); rc != SQLITE_OK) return rc;
    if (int rc = Exec(db,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, svalue TEXT)");
        rc != SQLITE_OK) {
        return rc;
    }
    std::string check;
    if (int rc = PragmaText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) return rc;
    if (check != "ok") {
        problem = "integrity check: " + check;
        return SQLITE_CORRUPT;
    }
    if (int rc = LoadRows(store); rc != SQLITE_OK) {
        // A prefs table of another shape is not our store either.
        problem = SqliteError(db);
        return (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
    }
    return PrepareStatements(store);
}

void CloseConnection(Store& store) {
    FinalizeStatements(store);
    sqlite3_close(store.db);
    store.db = nullptr;
}

OpenResult OpenConnection(Store& store, std::string& problem) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(store.path.c_str(), &store.db, flags, nullptr);
    if (rc == SQLITE_OK) rc = Configure(store, problem);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    if (problem.empty()) problem = SqliteError(store.db);
    CloseConnection(store);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
}

// Renames the damaged file and its log to the first free "<file>.corrupt-<n>"; the shared-memory
// index is rebuilt from the log, so it is simply removed.
bool MoveAside(const std::string& path, std::string& movedTo) {
    std::error_code ec;
    int n = 1;
    while (fs::exists(path + ".corrupt-" + std::to_string(n), ec)) ++n;
    const std::string aside = path + ".corrupt-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot move the damaged store " + path + " aside: " + ec.message());
        return false;
    }
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    movedTo = aside;
    Log::Error("PlayerPrefs: " + path + " was damaged; kept as " + aside + ", starting a fresh store");
    return true;
}

bool BindAndRun(Store& store, const std::string& key, const std::optional<PrefValue>& value) {
    Statement& statement = value ? store.upsert : store.erase;
    sqlite3_stmt* stmt = statement.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (value->isInt) {
            sqlite3_bind_int(stmt, 2, kKindInt);
            sqlite3_bind_int(stmt, 3, value->number);
            sqlite3_bind_null(stmt, 4);
        } else {
            const std::string& text = value->text;
            sqlite3_bind_int(stmt, 2, kKindString);
            sqlite3_bind_null(stmt, 3);
            sqlite3_bind_text(stmt, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    return statement.Run();
}

bool WriteChanges(Store& store, bool wipe, const PrefChanges& changes) {
    if (wipe && !store.eraseAll.Run()) return false;
    for (const auto& [key, value] : changes) {
        if (!BindAndRun(store, key, value)) return false;
    }
    return true;
}

class SqlitePrefsStore final : public PrefsStore {
public:
    explicit SqlitePrefsStore(std::unique_ptr<Store> s) : store(std::move(s)) {
        store->checkpointer.Start(store->path);
        sqlite3_wal_hook(store->db, OnWalCommit, &store->checkpointer);
    }
    ~SqlitePrefsStore() override {
        sqlite3_wal_hook(store->db, nullptr, nullptr);
        store->checkpointer.Stop();
        sqlite3_wal_checkpoint_v2(store->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        CloseConnection(*store);
    }

    bool Commit(bool wipe, const PrefChanges& changes) override {
        if (!store->begin.Run()) {
            Log::Error("PlayerPrefs: cannot start a save in " + store->path + ": " + SqliteError(store->db));
            return false;
        }
        if (!WriteChanges(*store, wipe, changes) || !store->commit.Run()) {
            Log::Error("PlayerPrefs: save to " + store->path + " failed, changes kept in memory: " + SqliteError(store->db));
            // Statements that failed inside a transaction may leave it open; end it either way.
            if (!sqlite3_get_autocommit(store->db)) store->rollback.Run();
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<Store> store;
};

}  // namespace

PrefsOpened OpenPrefsStore(const std::string& path) {
    PrefsOpened opened;
    auto store = std::make_unique<Store>();
    store->path = path;
    std::string problem;
    OpenResult result = OpenConnection(*store, problem);
    if (result == OpenResult::Corrupt) {
        Log::Error("PlayerPrefs: cannot read " + path + ": " + problem);
        if (MoveAside(path, opened.setAside)) {
            problem.clear();
            result = OpenConnection(*store, problem);
        }
    }
    if (result != OpenResult::Ok) {
        Log::Error("PlayerPrefs: cannot open " + path + ": " + problem);
        return opened;
    }
    opened.rows = std::move(store->committed);
    opened.store = std::make_unique<SqlitePrefsStore>(std::move(store));
    return opened;
}

}  // namespace engine
