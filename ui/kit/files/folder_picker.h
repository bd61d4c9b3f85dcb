// The save folder: its default, the picker that changes it, and the form in which it is shown
// (always ending in one separator).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// Shows a folder picker modal to `owner`, starting at `start`; the chosen folder, or an empty
// text when the user cancelled.
using FolderDialog =
    std::function<QString(QWidget* owner, const QString& title, const QString& start)>;

// The system's own folder dialog, showing folders only.
QString SystemFolderDialog(QWidget* owner, const QString& title, const QString& start);

// Lets the user pick a file-system folder under `root` (a blank root: the user's home). True
// when one was chosen: `folder` then holds its path with one separator at the end. On false
// `folder` is empty.
bool BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& folder,
                     const FolderDialog& dialog = SystemFolderDialog);

// The path in the system's separators, ending in one separator; a root ("/", "C:\") as it is.
QString WithTrailingSeparator(const QString& path);

// "C:\COMRec\" on Windows; the same folder in the user's home elsewhere.
QString DefaultSaveFolder();

}  // namespace ui
