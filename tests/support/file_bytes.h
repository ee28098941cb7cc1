// Reading and writing a test file's bytes whole, and the owner permissions
// that make a scratch folder read-only and writable again.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes, or "<unreadable>" when it cannot be opened.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Whether the file could be created (or emptied) and took every byte.
inline bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline const QFile::Permissions ReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
inline const QFile::Permissions WritableFolder = ReadOnlyFolder | QFile::WriteOwner;
