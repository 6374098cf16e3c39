#pragma once

#include <QString>
#include <optional>

namespace vt {

class Connection;

// The folder whose app_path.txt names the data folder: the working directory when it holds one (a
// copy started from its own folder, as the build and the lot's shortcuts do), else the user's own
// settings folder (~/.config/vanta-tiltra), which an installed program started from the menu uses.
QString AppPathFolder();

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

// Whether the folder holds a database already: the embedded file or the server's file.
bool FolderHoldsDatabase(const QString& folderText);

// The first start of a copy that has no app_path.txt: the folder's database is made when it has
// none (the default administrator, whose password the first login changes), then the folder is kept
// in appPathFolder's app_path.txt. Returns the error text, or nullopt when the program may go on.
std::optional<QString> StartWithDataFolder(const QString& folderText, const QString& appPathFolder);

} // namespace vt
