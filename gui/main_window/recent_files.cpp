/*
 * Keeps a list of absolute paths in QSettings, read afresh and written back whole on each change.
 */
#include "recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char *const Key = "RecentFiles";

void Store(const QStringList &paths)
{
    QSettings().setValue(QLatin1String(Key), paths);
}

QString Absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QStringList RecentFiles::Paths()
{
    return QSettings().value(QLatin1String(Key)).toStringList().mid(0, Limit);
}

void RecentFiles::Add(const QString &Path)
{
    const QString path = Absolute(Path);
    QStringList paths = Paths();
    // Removing before prepending prevents duplicates: adding B to A, B, C gives B, A, C.
    paths.removeAll(path);
    paths.prepend(path);
    Store(paths.mid(0, Limit));
}

void RecentFiles::Remove(const QString &Path)
{
    QStringList paths = Paths();
    paths.removeAll(Absolute(Path));
    Store(paths);
}
