// One connection to the server's database, SQLite or PostgreSQL, behind the few calls the
// game server makes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// A failure of the database, carrying the result code the game is told: 999 when it cannot
// be reached, 904 when a statement fails, 903 when a row does not read as expected.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};

using Row = std::vector<std::string>;  // every column as text; NULL reads as empty

// Statements are written once for both databases: parameters are $1, $2, ... in order of
// first use, and only SQL that SQLite and PostgreSQL read alike is used.
class Database {
public:
    enum class Kind { Sqlite, Postgres };

    virtual ~Database() = default;
    virtual Kind kind() const = 0;
    // Runs one statement with text parameters and returns its rows. Throws DatabaseError.
    virtual std::vector<Row> Exec(std::string_view sql,
                                  std::initializer_list<std::string_view> params = {}) = 0;
    // Runs several statements without parameters (the schema).
    virtual void Script(std::string_view sql) = 0;
};

// Opens (and creates, when new) a SQLite file; WAL mode so that readers never wait for the
// one writer.
std::unique_ptr<Database> OpenSqlite(const std::string& path);
// Connects with a libpq connection string ("host=... dbname=... user=...").
std::unique_ptr<Database> OpenPostgres(const std::string& conninfo);
// "postgres:CONNINFO" or "postgresql://..." picks PostgreSQL, anything else is a SQLite file.
std::unique_ptr<Database> OpenDatabase(const std::string& where);

// The integer in a column; DatabaseError 903 when it is not one.
int64_t ColumnInt(const Row& row, size_t column);

}  // namespace server
