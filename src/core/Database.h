#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The program's one connection to school.db in the data folder.
namespace Database
{

inline constexpr int SchemaVersion = 1;
inline constexpr const char* FileName = "school.db";

// --data DIR, else $ORVANTA_DATA, else the user's application-data folder.
QString resolveDataFolder(const QStringList& arguments);

// Opens (creating when missing, readable by its owner only) the database of the folder as the
// program-wide connection. A new file gets the whole schema and the delivered rows. Returns the
// reason when it cannot be used.
std::optional<QString> open(const QString& folder);

QSqlDatabase connection();
void close();

} // namespace Database
