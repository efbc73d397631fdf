/*
 * Runs the server's statements on one PostgreSQL connection through libpq. Exec first makes sure
 * the connection is up, has Prepare look up or create the prepared statement for the SQL text, and
 * passes the outcome to Take, which turns it into rows or a DatabaseError. The connection and the
 * map of statement names belong together: the names mean something only in the session that
 * prepared them.
 */
#include <libpq-fe.h>

#include <map>
#include <vector>

#include "Database.h"

namespace server {

namespace {

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) { Connect(); }
    ~PostgresDatabase() override { PQfinish(conn_); }

    Kind kind() const override { return Kind::Postgres; }

    std::vector<Row> Exec(std::string_view sql,
                          std::initializer_list<std::string_view> params) override {
        // A server restarted under us costs one failed request, not every later one.
        if (PQstatus(conn_) != CONNECTION_OK) {
            // Prepared statements end with their session, so the names are forgotten along with
            // it. A kept name such as s0 would refer to nothing after the reset.
            PQreset(conn_);
            prepared_.clear();
            if (PQstatus(conn_) != CONNECTION_OK) throw DatabaseError(999, PQerrorMessage(conn_));
        }
        const std::string& name = Prepare(sql, static_cast<int>(params.size()));
        // libpq expects text parameters as zero-terminated strings, which a string_view does not
        // promise. The pointers in values lead into these copies, so owned must stay unchanged
        // until the call returns.
        std::vector<std::string> owned(params.begin(), params.end());
        std::vector<const char*> values;
        for (const std::string& value : owned) values.push_back(value.c_str());
        PGresult* result = PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                          values.data(), nullptr, nullptr, 0);
        return Take(result);
    }

    void Script(std::string_view sql) override {
        if (PQstatus(conn_) != CONNECTION_OK) throw DatabaseError(999, PQerrorMessage(conn_));
        Take(PQexec(conn_, std::string(sql).c_str()));
    }

private:
    void Connect() {
        conn_ = PQconnectdb(conninfo_.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection and has to be copied before PQfinish frees it.
            // The destructor does not run when the constructor throws, so the connection is
            // released here.
            const std::string why = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError(999, why);
        }
        // Warnings (a table that already exists) are not worth a line on stderr.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }

    const std::string& Prepare(std::string_view sql, int count) {
        auto found = prepared_.find(sql);
        if (found != prepared_.end()) return found->second;
        // Names count up with the map: s0, s1, s2. An entry is added only after the server
        // accepted the statement, so a failed one leaves its name for the next. The returned
        // reference stays valid while others are added, because map nodes do not move.
        std::string name = "s" + std::to_string(prepared_.size());
        Take(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), count, nullptr));
        return prepared_.emplace(std::string(sql), std::move(name)).first->second;
    }

    // Takes ownership of the result and clears it before returning the rows or throwing the
    // DatabaseError.
    std::vector<Row> Take(PGresult* result) {
        // libpq returns a null result when it could not send the command or ran out of memory. It
        // counts as a failure, and the state of the connection then decides between 904 and 999.
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string why = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
            PQclear(result);
            throw DatabaseError(PQstatus(conn_) == CONNECTION_OK ? 904 : 999, why);
        }
        std::vector<Row> rows;
        const int count = PQntuples(result), columns = PQnfields(result);
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            Row row;
            // For NULL libpq gives an empty string of length 0, which yields the empty text that
            // Row promises.
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(result, r, c),
                                 static_cast<size_t>(PQgetlength(result, r, c)));
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    std::string conninfo_;
    PGconn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> prepared_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& conninfo) {
    return std::make_unique<PostgresDatabase>(conninfo);
}

}  // namespace server
