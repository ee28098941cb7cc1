// The specific-values dialog: one check box per variable of the formula, in
// variable-list order; the Specific Set command fills it, shows it and reads
// the ticks as the valuation. OK is the default button; Escape does not close
// the dialog, and the close box ends it like Cancel.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QWidget;

class TSpecificBox : public QDialog {
    Q_OBJECT

public:
    explicit TSpecificBox(QWidget *parent = nullptr);

    // Centred on the screen; QDialog::Accepted for OK.
    int ShowModal();

    QListWidget *ValueList = nullptr;
    QWidget *btnPanel = nullptr;
    QPushButton *okBtn = nullptr;
    QPushButton *cancelBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createValueList();
    void createButtons();
};

// The program's one specific-values dialog, created at start-up.
extern TSpecificBox *SpecificBox;
