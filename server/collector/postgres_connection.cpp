/*
 * Turns libpq's calls into ones that either return an owned result or throw. Each way of running
 * SQL hands its raw result to checked(), which frees it on failure and tells a lost connection
 * from a refused statement. Parameters and results travel as text, and numbers are parsed on this
 * side. The connection is opened in the constructor, and libpq allows only one thread at a time to
 * use it.
 */
#include "server/collector/postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>

namespace bookar::collector {

namespace {

// libpq's messages end in a line break, some in several lines.
std::string oneLine(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    // Also reached with a null message, such as an error field the server did not send.
    return text.empty() ? "no reason given" : text;
}

// No state at all (libpq's own failure to talk to the server), connection
// failures (08), a server shutting down or starting (57P): the statement may
// well succeed on a new connection later.
bool meansUnavailable(const char* sqlState) {
    const std::string state = sqlState ? sqlState : "";
    // Matched by prefix: 57P01 counts as unavailable, while 57014, a cancelled statement, does
    // not.
    return state.empty() || state.starts_with("08") || state.starts_with("57P");
}

// The pointers borrow from the strings, so `values` must stay alive and unchanged until libpq has
// returned.
std::vector<const char*> pointersTo(const std::vector<std::string>& values) {
    std::vector<const char*> texts;
    texts.reserve(values.size());
    for (const std::string& value : values) texts.push_back(value.c_str());
    return texts;
}

}  // namespace

PostgresResult::PostgresResult(pg_result* result) : result_(result, PQclear) {}

int PostgresResult::rows() const { return PQntuples(result_.get()); }

std::string PostgresResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<size_t>(PQgetlength(result_.get(), row, column)));
}

int64_t PostgresResult::number(int row, int column) const {
    const char* digits = PQgetvalue(result_.get(), row, column);
    // Stays 0 when there are no digits: SQL NULL, which libpq gives as an empty text, therefore
    // reads as 0.
    int64_t value = 0;
    std::from_chars(digits, digits + PQgetlength(result_.get(), row, column), value);
    return value;
}

int64_t PostgresResult::affected() const {
    // The count comes as text: "1" after one inserted row, and empty, read as 0, after a statement
    // that has no such count.
    const char* digits = PQcmdTuples(result_.get());
    int64_t value = 0;
    std::from_chars(digits, digits + std::char_traits<char>::length(digits), value);
    return value;
}

PostgresConnection::PostgresConnection(const std::string& address) {
    // The address's own settings come last and so win over these defaults.
    const char* keywords[] = {"connect_timeout", "client_encoding", "dbname", nullptr};
    const char* values[] = {"5", "UTF8", address.c_str(), nullptr};
    // The 1 lets libpq expand the address passed as dbname into its separate settings.
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (!connection_) throw DatabaseUnavailable("cannot reach the database: out of memory");
    if (PQstatus(connection_) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the message. The destructor does not run when the
        // constructor throws, so the failed connection is released here.
        std::string reason = oneLine(PQerrorMessage(connection_));
        PQfinish(connection_);
        throw DatabaseUnavailable("cannot reach the database: " + reason);
    }
    // The server's notices ("already exists, skipping", warnings before a
    // shutdown) are no news for the collector's log.
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

PostgresResult PostgresConnection::run(const char* sql) { return checked(PQexec(connection_, sql)); }

PostgresResult PostgresConnection::run(const std::string& sql, const std::vector<std::string>& values) {
    const std::vector<const char*> texts = pointersTo(values);
    // Without parameter types the server infers them from the statement. The last 0 asks for
    // results as text, which number() relies on.
    return checked(PQexecParams(connection_, sql.c_str(), static_cast<int>(texts.size()), nullptr, texts.data(),
                                nullptr, nullptr, 0));
}

void PostgresConnection::prepare(const char* name, const char* sql) {
    checked(PQprepare(connection_, name, sql, 0, nullptr));
}

PostgresResult PostgresConnection::runPrepared(const char* name, const std::vector<std::string>& values) {
    const std::vector<const char*> texts = pointersTo(values);
    return checked(
        PQexecPrepared(connection_, name, static_cast<int>(texts.size()), texts.data(), nullptr, nullptr, 0));
}

bool PostgresConnection::reusable() const {
    // After an error inside a transaction the connection is open but refuses further statements
    // until a rollback, so the status alone is not enough.
    return PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

PostgresResult PostgresConnection::checked(pg_result* result) {
    // Takes ownership before any check, so the throws below free the result too.
    PostgresResult owned(result);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return owned;
    if (!result) throw DatabaseUnavailable("lost the database connection: " + oneLine(PQerrorMessage(connection_)));
    if (PQstatus(connection_) != CONNECTION_OK || meansUnavailable(PQresultErrorField(result, PG_DIAG_SQLSTATE)))
        throw DatabaseUnavailable("lost the database connection: " + oneLine(PQresultErrorMessage(result)));
    throw StoreError(oneLine(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)));
}

}  // namespace bookar::collector
