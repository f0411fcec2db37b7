#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <optional>

// The program's one connection: school.db in the data folder, or a PostgreSQL server shared by
// several office PCs. What differs between the two engines lives in this layer (Database*,
// Schema*), never in the screens.
namespace Database
{

enum class Engine { SQLite, PostgreSQL };

inline constexpr const char* FileName = "school.db";

// --data DIR, else $ORVANTA_DATA, else the user's application-data folder.
QString resolveDataFolder(const QStringList& arguments);

// --server CONNINFO, else $ORVANTA_SERVER; nothing means the SQLite file of the data folder.
std::optional<QString> resolveServer(const QStringList& arguments);

// Opens (creating when missing, readable by its owner only) the database of the folder as the
// program-wide connection. A new file gets the whole schema and the delivered rows, an older one
// its upgrades. Returns the reason when it cannot be used.
std::optional<QString> open(const QString& folder);
// The same for a database file of another name (a school being made, before it takes the name).
std::optional<QString> openFile(const QString& path);

// Opens the server database named by a libpq connection string as the program-wide connection.
// An empty database gets the whole schema once, even when several PCs start at once.
std::optional<QString> openServer(const QString& conninfo);

// Opens a further connection of the given name to the same database as the program's (a second
// writer, a copy). The caller removes it with close(name).
std::optional<QString> openExtra(const QString& name);

// A value of a libpq connection string (keywords or a URI), and the string without one of its
// values, both as libpq itself reads the string; empty when libpq cannot read it.
QString conninfoValue(const QString& conninfo, const QString& key);
QString conninfoWithout(const QString& conninfo, const QString& key);
// The string as libpq reads it, in keyword=value form (a URI's parts decoded), as Qt's driver
// takes it; the string as it is when libpq cannot read it.
QString conninfoKeywords(const QString& conninfo);
// A connection string as it may be shown: its password as ***, or nothing of a string that
// libpq cannot read (where a password would begin cannot be known then).
QString conninfoShown(const QString& conninfo);

// How long a save waits while another PC saves before it is refused (ORVANTA_SAVE_WAIT, in
// seconds, 8 by default), and how long the server keeps a save that stopped half-way, as on a
// PC that hangs, before it ends that PC's session (ORVANTA_IDLE_SAVE_LIMIT, seconds, 60).
// Read when a connection is opened.
struct Waits {
    int saveMs = 8000;
    int idleSaveMs = 60000;
};
Waits waits();

// The refusal's description when the wait ran out.
inline constexpr const char* BusyText =
    "Another PC is saving just now; nothing was stored. Try again.";

// The copy of the file: held alone (no other program or PC may open it meanwhile) until the
// connection closes. The reason, naming the others, when someone else has it open.
std::optional<QString> holdAlone();

// The description of a failed server login; nothing of a connection string libpq cannot read,
// as its complaint may quote a piece of the password.
QString loginFailure(const QSqlError& error, const QString& conninfo);

// Who else uses the open database: other programs or PCs on the same file or server database,
// or nothing when this program is alone on it. A failed check counts as "in use".
std::optional<QString> otherUsers();

QSqlDatabase connection();
Engine engine(const QSqlDatabase& db = connection());
// Which database is open, for the status bar: the file's path, or the server and database.
QString description();
void close(const QString& name = QLatin1String(QSqlDatabase::defaultConnection));

// Saving transactions. The outermost one holds the database's write lock from its start, so
// numbers taken as max+1 inside it are never handed to two PCs (SQLite: BEGIN IMMEDIATE with a
// busy timeout; PostgreSQL: a transaction-wide advisory lock). Nested ones are savepoints.
// A lock still held by another PC after the save wait gives BusyText as the error.
// The tables written are noted level by level: a savepoint rolled back forgets its own, and the
// outermost commit hands the whole list to the caller to announce.
bool begin(const QSqlDatabase& db, QString* error);
void noteWritten(const QSqlDatabase& db, const QString& table);
bool commit(const QSqlDatabase& db, QString* error, QStringList* written = nullptr);
void rollback(const QSqlDatabase& db);
bool inTransaction(const QSqlDatabase& db);

} // namespace Database
