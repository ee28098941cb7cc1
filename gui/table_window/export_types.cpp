/*
 * One table of types feeds both the dialog's filter and the choice of format by suffix, so a type
 * added there reaches both.
 */
#include "export_types.h"

#include <QFileInfo>
#include <QStringList>

namespace {

struct ExportType {
    const char *description;
    const char *suffixes; // the first is added to a name typed without one
    TableFormat format;
};

constexpr ExportType Types[] = {
    {"Comma-Separated Files", "csv", TableFormat::Csv},
    {"Tab-Separated Files", "tsv;tab", TableFormat::Tsv},
    {"Markdown Files", "md;markdown", TableFormat::Markdown},
    {"LaTeX Files", "tex", TableFormat::Latex},
    {"HTML Files", "html;htm", TableFormat::Html},
    {"JSON Files", "json", TableFormat::Json},
};

QStringList Suffixes(const ExportType &type)
{
    return QString::fromLatin1(type.suffixes).split(QLatin1Char(';'));
}

} // namespace

Dialogs::FileDialog ExportDialog()
{
    QStringList filter;
    for (const ExportType &type : Types) {
        QStringList patterns = Suffixes(type);
        for (QString &pattern : patterns) pattern.prepend(QStringLiteral("*."));
        // Descriptions and patterns alternate and are later joined by bars, so the second type
        // gives "Tab-Separated Files|*.tsv;*.tab".
        filter << QLatin1String(type.description) << patterns.join(QLatin1Char(';'));
    }
    filter << QStringLiteral("All Files") << QStringLiteral("*.*");
    return {QStringLiteral("Export Result As..."), filter.join(QLatin1Char('|')), QStringLiteral("csv")};
}

TableFormat FormatOfFile(const QString &path)
{
    // Only what follows the last dot counts, in any case: "a.b.MD" gives "md" and so Markdown,
    // while a name without a dot matches no type and ends as CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const ExportType &type : Types)
        if (Suffixes(type).contains(suffix)) return type.format;
    return TableFormat::Csv;
}
