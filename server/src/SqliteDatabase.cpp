/*
 * Runs the server's statements on one SQLite connection, and also holds the two helpers that serve
 * both databases: the choice of database and the reading of integer columns. Exec takes a compiled
 * statement from the cache, binds the parameters, steps through the rows and resets the statement
 * for its next use. Cached statements belong to their connection and are finalized before it
 * closes.
 */
#include <sqlite3.h>

#include <charconv>
#include <map>

#include "Database.h"

namespace server {

namespace {

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually returns a handle even when opening fails, and it both carries the
            // message and has to be closed. It is null only when there was no memory for it.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError(999, "cannot open " + path + ": " + why);
        }
        // Several server threads share the file: a writer makes the others wait, not fail.
        sqlite3_busy_timeout(db_, 5000);
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteDatabase() override {
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // they go first.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    Kind kind() const override { return Kind::Sqlite; }

    std::vector<Row> Exec(std::string_view sql,
                          std::initializer_list<std::string_view> params) override {
        sqlite3_stmt* statement = Prepare(sql);
        sqlite3_reset(statement);
        // A reset keeps the old bindings, so they are cleared separately to keep values of an
        // earlier call out of this one.
        sqlite3_clear_bindings(statement);
        // To SQLite $1 is a name, not a position: it numbers such parameters from 1 in the order
        // they first appear. Binding by a running index therefore works only while the SQL first
        // uses $1, then $2 and so on.
        int index = 1;
        for (std::string_view param : params)
            sqlite3_bind_text(statement, index++, param.data(), static_cast<int>(param.size()),
                              SQLITE_TRANSIENT);
        std::vector<Row> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                const std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(statement);
                throw DatabaseError(904, why);
            }
            Row row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The text is fetched before its length, because the fetch may convert the value
                // and sqlite3_column_bytes then gives the size of the converted form. A null
                // pointer stands for NULL.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(text ? std::string(text, sqlite3_column_bytes(statement, c))
                                      : std::string());
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    void Script(std::string_view sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw DatabaseError(904, why);
        }
    }

private:
    sqlite3_stmt* Prepare(std::string_view sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(904, sqlite3_errmsg(db_));
        statements_.emplace(std::string(sql), statement);
        return statement;
    }

    sqlite3* db_ = nullptr;
    // The transparent comparison lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

std::unique_ptr<Database> OpenDatabase(const std::string& where) {
    if (where.starts_with("postgres:")) return OpenPostgres(where.substr(9));
    if (where.starts_with("postgresql://") || where.starts_with("postgres://"))
        return OpenPostgres(where);
    return OpenSqlite(where);
}

int64_t ColumnInt(const Row& row, size_t column) {
    if (column >= row.size()) throw DatabaseError(903, "missing column");
    const std::string& text = row[column];
    int64_t value = 0;
    // from_chars takes no leading space or plus sign and stops at the first other character, so
    // the end is compared too: "12a" stops after 12 and is refused, as is a number beyond 64 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw DatabaseError(903, "not an integer: " + text.substr(0, 40));
    return value;
}

}  // namespace server
