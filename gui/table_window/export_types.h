// The file types that Export offers, and which one a file's name asks for.
#pragma once

#include "dialogs/dialogs.h"
#include "writers/table_formats.h"

#include <QString>

// The export dialog: every format with its suffixes, then "All Files".
Dialogs::FileDialog ExportDialog();
// The format whose suffix the name has; CSV for any other.
TableFormat FormatOfFile(const QString &path);
