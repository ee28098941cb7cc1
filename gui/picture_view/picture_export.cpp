/*
 * Saves a picture in one of several formats or puts it on the clipboard. Each PictureType carries
 * a function that makes its bytes, and it runs only once a path has been chosen. ExportPicture
 * builds the dialog's filter from the types, picks one with TypeOf and writes its bytes.
 */
#include "picture_export.h"

#include "dialogs/dialogs.h"
#include "files/formula_file.h"
#include "picture_view.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

namespace {

// Labels and patterns alternate, as in "SVG Drawings (*.svg)|*.svg|All Files (*.*)|*.*".
QString Filter(const std::vector<PictureType> &types)
{
    QStringList parts;
    for (const PictureType &type : types)
        parts << QStringLiteral("%1 (*.%2)").arg(type.description, type.suffix) << QStringLiteral("*.") + type.suffix;
    parts << QStringLiteral("All Files (*.*)") << QStringLiteral("*.*");
    return parts.join(QLatin1Char('|'));
}

// With PNG chosen, "a.SVG" still gives SVG, while "a.dat" gives PNG. TYPES must not be empty, and
// the result refers into it.
const PictureType &TypeOf(const QString &path, const QString &chosen, const std::vector<PictureType> &types)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const PictureType &type : types)
        if (type.suffix == suffix)
            return type;
    for (const PictureType &type : types)
        if (chosen.startsWith(type.description))
            return type;
    return types.front();
}

} // namespace

PictureType SvgType(const TPictureView &view)
{
    // The view is captured by reference, so it must outlive the returned type.
    return {QStringLiteral("SVG Drawings"), QStringLiteral("svg"), [&view] { return view.Svg(); }};
}

PictureType PngType(const TPictureView &view)
{
    return {QStringLiteral("PNG Images"), QStringLiteral("png"), [&view] {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                // A failed encoding becomes an empty array, which ExportPicture treats as a
                // failure to write.
                return view.Image().save(&buffer, "PNG") ? bytes : QByteArray();
            }};
}

bool ExportPicture(QWidget *parent, const QString &title, const QString &name, const std::vector<PictureType> &types)
{
    if (types.empty())
        return false;
    const Dialogs::FileDialog dialog{title, Filter(types), types.front().suffix, name};
    const Dialogs::SaveChoice choice = Dialogs::Current().SaveFile(parent, dialog);
    if (choice.path.isEmpty())
        return false;
    const QByteArray bytes = TypeOf(choice.path, choice.type, types).bytes();
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(choice.path);
    if (!bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    Dialogs::Current().Message(parent, Dialogs::Icon::Error, QStringLiteral("Error"),
                               QLatin1String(CannotWriteMessage) + choice.path);
    return false;
}

bool CopyPicture(const TPictureView &view)
{
    const QImage image = view.Image();
    if (image.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}
