/*
 * Builds a fixed-size modal dialog: a list on top and a strip with two buttons below. The
 * constructor creates the list and the buttons but leaves the list empty, so its rows must be
 * added before ShowModal. ShowModal places the dialog, focuses the list and blocks until accept or
 * reject gives the result.
 */
#include "value_dialog.h"

#include "dialogs/screen_fit.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

TSpecificBox *SpecificBox = nullptr;

namespace {

constexpr int ClientWidth = 207;
constexpr int ClientHeight = 247;
constexpr int PanelHeight = 35;

} // namespace

TSpecificBox::TSpecificBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Evaluate With Specific Values"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(ClientWidth, ClientHeight);
    createValueList();
    createButtons();
}

void TSpecificBox::createValueList()
{
    ValueList = new QListWidget(this);
    ValueList->setObjectName(QStringLiteral("ValueList"));
    // The list takes 247 - 35 = 212 pixels, and the button panel starts at that height.
    ValueList->setGeometry(0, 0, ClientWidth, ClientHeight - PanelHeight);
    ValueList->setUniformItemSizes(true);
    setFocusProxy(ValueList);
}

void TSpecificBox::createButtons()
{
    btnPanel = new QWidget(this);
    btnPanel->setObjectName(QStringLiteral("btnPanel"));
    btnPanel->setGeometry(0, ClientHeight - PanelHeight, ClientWidth, PanelHeight);
    okBtn = new QPushButton(QStringLiteral("OK"), btnPanel);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    // The buttons span 26 to 101 and 106 to 181, which leaves 26 pixels free on either side of the
    // 207.
    okBtn->setGeometry(26, 5, 75, 25);
    okBtn->setDefault(true);
    cancelBtn = new QPushButton(QStringLiteral("Cancel"), btnPanel);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setGeometry(106, 5, 75, 25);
    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TSpecificBox::ShowModal()
{
    PlaceOnScreen(*this);
    ValueList->setFocus();
    return exec();
}

// Cancel is not the dialog's cancel button: Escape leaves the dialog open.
void TSpecificBox::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handler would reject on this key; other keys, such as Enter for the default
    // button, still reach it.
    if (event->matches(QKeySequence::Cancel)) return;
    QDialog::keyPressEvent(event);
}
