#pragma once

#include <QString>
#include <optional>

namespace vt {

class Connection;

// The data folder the program suggests when asked for the default.
QString DefaultDataFolder();

// The folder text kept in the data folder's copy of app_path.txt; nullopt when it cannot be read.
std::optional<QString> DataFolderCopyText(const QString& dataFolder);

// Points the connection at the database in the folder and asks it for the company name.
// True when a row answers, false when the table is empty. Throws DbError when the database
// cannot be opened.
bool DatabaseAnswers(Connection& connection, const QString& folderText);

// Keeps the folder for later starts: the whole text becomes app_path.txt in the working directory,
// and its copy in the data folder when that folder exists. Returns the file error, if any.
std::optional<QString> SaveDataFolderChoice(const QString& workingDirectory, const QString& folderText);

} // namespace vt
