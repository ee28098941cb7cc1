/*
 * Screens typed text against the formula alphabet and loads formula files, turning a failed read
 * into an error box and an empty result.
 */
#include "formula_field.h"

#include "files/formula_file.h"
#include "formula/alphabet.h"

#include <QFile>

#include <algorithm>

QValidator::State FormulaValidator::validate(QString &input, int &) const
{
    // The range test comes first because the cast keeps only the low byte: U+0126 would become
    // 0x26, '&', and pass.
    const auto outside = [](QChar c) { return c.unicode() > 0xFF || !FormulaAlphabet.contains(char(c.unicode())); };
    // Empty text is Acceptable, since any_of finds nothing in it.
    return std::any_of(input.cbegin(), input.cend(), outside) ? Invalid : Acceptable;
}

std::optional<std::string> LoadFormulaFile(QWidget *parent, const Dialogs::FileDialog &dialog)
{
    const QString path = Dialogs::Current().OpenFileName(parent, dialog);
    if (path.isEmpty()) return std::nullopt;
    FormulaFile file = ReadFormulaFile(QFile::encodeName(path).toStdString());
    if (file.status == FormulaFile::Status::Ok) return std::move(file.text);
    const QString text = file.status == FormulaFile::Status::CannotOpen ? QLatin1String(CannotOpenMessage) + path
                                                                        : QString::fromLatin1(IllegalFileMessage);
    Dialogs::Current().Message(parent, Dialogs::Icon::Error, QStringLiteral("Error"), text);
    return std::nullopt;
}
