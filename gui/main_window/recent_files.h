// RecentFiles: the formula files last opened or saved, newest first, at most
// Limit of them, kept in the user's settings (QSettings under the
// application's organisation and name) so that they outlive the program.
#pragma once

#include <QStringList>

class RecentFiles {
public:
    static constexpr int Limit = 8;

    // The absolute paths, newest first.
    static QStringList Paths();
    // Puts Path first; an older entry for the same file goes, the oldest
    // beyond Limit too.
    static void Add(const QString &Path);
    static void Remove(const QString &Path);
};
