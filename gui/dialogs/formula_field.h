// What the windows' formula fields share: a validator that takes only the
// formula alphabet, as the editor takes only such keys, and Load... of a
// formula file (.zvf), refused in an error box as the main window refuses it.
#pragma once

#include "dialogs.h"

#include <QValidator>

#include <optional>
#include <string>

class QWidget;

// Takes a text only when every character is in the formula alphabet.
class FormulaValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};

// The formula of the file chosen in DIALOG; nothing when the dialog is
// cancelled, or when the file cannot be opened or holds a character outside
// the alphabet (then an error box says so).
std::optional<std::string> LoadFormulaFile(QWidget *parent, const Dialogs::FileDialog &dialog);
