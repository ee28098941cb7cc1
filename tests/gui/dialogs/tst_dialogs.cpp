// Qt's side of the dialog seam: the boxes show the program's CR-separated
// lines as lines and the end of the formula in words, Yes is the default
// answer and Escape answers No; the save question offers Save (the
// default), Discard and Cancel (Escape); the file dialogs show the
// program's filter, "All Files (*.*)" lists every file, a typed name is
// taken as the original's dialogs took it, and the save dialog opens on
// the file it is given; a text asked for opens with the text given and
// stays open on a text refused, saying why.
#include "dialogs/dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs Act on the modal box as soon as it is open.
void WhenBoxOpens(std::function<void(QMessageBox *)> act)
{
    // The blocking call that opens the box comes after this one in each test, so the action has to
    // be queued first: a timer of zero runs once an event loop turns, which here is the modal
    // box's own. The closure holds a copy of act, as this function has returned by then.
    QTimer::singleShot(0, qApp, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            qWarning("no message box open");
            return;
        }
        act(box);
    });
}

// Runs Act on the modal file dialog as soon as it is open.
void WhenFileDialogOpens(std::function<void(QFileDialog *)> act)
{
    // The same order holds as for message boxes: queue first, then make the call that blocks. The
    // actions below look up children of the dialog by object name, so they need Qt's own widget
    // dialog rather than a native one.
    QTimer::singleShot(0, qApp, [act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no file dialog open");
            return;
        }
        act(dialog);
    });
}

// The filter alternates a description and its pattern, separated by bars, so index 0 is the
// formulas and index 1 all files. The last field is the suffix without its dot, as in "draft"
// becoming "draft.zvf" below.
const Dialogs::FileDialog FormulaDialog{QStringLiteral("Load zorvane formula from"),
                                        QStringLiteral("Zorvane Formulas (*.zvf)|*.zvf|All Files (*.*)|*.*"),
                                        QStringLiteral("zvf")};

// The names the dialog's file list shows once it has read the folder.
QStringList ListedNames(QFileDialog *dialog, qsizetype expected)
{
    // "listView" is the object name Qt gives the list inside its file dialog. If it is not found,
    // the placeholder returned makes the caller's comparison fail with a readable text.
    auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!list)
        return {QStringLiteral("<no file list>")};
    // The model is a tree of the file system, so only the rows under the list's root index belong
    // to the open folder. Sorting makes the result independent of the order the view shows.
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            shown << list->model()->index(row, 0, list->rootIndex()).data().toString();
        shown.sort();
        return shown;
    };
    // Qt reads the folder in the background, so the names arrive while events run. The wait ends
    // at EXPECTED names or after 3 seconds; what is there then is returned either way, and a
    // missing or surplus name is left to the caller's comparison.
    if (!QTest::qWaitFor([&] { return names().size() >= expected; }, 3000))
        qWarning("the file list stayed short");
    return names();
}

// Writes the same three bytes, a, CR and LF, into each file; without the Text flag no line end is
// translated, so exactly 3 must be reported. Stops with false at the first file that fails,
// leaving the earlier ones in place.
bool MakeFiles(const QDir &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("a\r\n") != 3)
            return false;
    }
    return true;
}

} // namespace

// Each test queues what the user would do, makes the blocking call through Dialogs::Current(), and
// compares afterwards what the action recorded and what the call returned.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageShowsLines_data();
    void messageShowsLines();
    void askYesNo_data();
    void askYesNo();
    void askCheckedText();
    void askSave_data();
    void askSave();
    void saveDialogOpensOnTheGivenFile();
    void fileFilterLists_data();
    void fileFilterLists();
    void typedFileName_data();
    void typedFileName();
};

void TestDialogs::messageShowsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR") << "Empty formula\rPlease correct the errors first!"
                        << "Empty formula\nPlease correct the errors first!";
    QTest::newRow("empty line") << "Zorvane Formula Evaluator\r\rAuthor" << "Zorvane Formula Evaluator\n\nAuthor";
    // CR and LF together are one line break; turning each CR into LF on its own would give
    // "Not\n\nShortcut: !", with an empty line between.
    QTest::newRow("CR LF") << "Not\r\nShortcut: !" << "Not\nShortcut: !";
    QTest::newRow("markup stays text") << "<b>a</b>" << "<b>a</b>";
    // The null character is added as a QChar, because inside a literal it would end the string
    // there.
    QTest::newRow("end of the formula in words") << QStringLiteral(") expected but ") + QChar(0) + " found at position 3"
                                                 << ") expected but end of formula found at position 3";
}

void TestDialogs::messageShowsLines()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString seen, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is read while it is open and the values are copied out, to be compared once the call
    // has returned.
    WhenBoxOpens([&](QMessageBox *box) {
        seen = box->text();
        title = box->windowTitle();
        icon = box->icon();
        // text() returns the tags unchanged whatever the format, so the "<b>a</b>" row would pass
        // even if the box rendered them in bold; only the format tells the two apart.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->accept();
    });
    Dialogs::Current().Message(nullptr, Dialogs::Icon::Error, QStringLiteral("Error"), text);
    QCOMPARE(seen, shown);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(icon, QMessageBox::Critical);
}

void TestDialogs::askYesNo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Return takes the default, Yes") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape answers No") << int(Qt::Key_Escape) << false;
}

void TestDialogs::askYesNo()
{
    QFETCH(int, key);
    QFETCH(bool, answer);
    // The key goes to the box and not to a button, so that the box's own default and escape
    // buttons decide the answer.
    WhenBoxOpens([key](QMessageBox *box) { QTest::keyClick(box, Qt::Key(key)); });
    QCOMPARE(Dialogs::Current().AskYesNo(nullptr, QStringLiteral("Warning"), QStringLiteral("Go on?")),
             answer);
}

void TestDialogs::askCheckedText()
{
    QString initial, fault;
    bool openAfterRefusal = false;
    // The text dialog is looked up as a plain widget, since WhenBoxOpens accepts only a
    // QMessageBox. Capturing by reference works because the locals outlive the blocking call
    // below.
    QTimer::singleShot(0, qApp, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *field = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        if (!field) {
            qWarning("no text dialog open");
            return;
        }
        initial = field->text();
        // Typing replaces the selected "F2"; without the selection the field would hold "F2F1",
        // which the check accepts.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("F1"));
        QTest::keyClick(field, Qt::Key_Return);
        // Visibility and the fault are read before the second Return, which closes the dialog.
        openAfterRefusal = dialog->isVisible();
        fault = dialog->findChild<QLabel *>(QStringLiteral("fault"))->text();
        // One Backspace must empty the field, so this also tests that a refused text is left
        // selected: with just a cursor at the end, "F1" would become "F" and the result "FSum"
        // instead of "Sum".
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("Sum"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    // The check returns the reason for refusing a text, or an empty string to accept it.
    const auto check = [](const QString &text) {
        return text == QLatin1String("F1") ? QStringLiteral("An output named F1 exists already.") : QString();
    };
    const std::optional<QString> typed = Dialogs::Current().AskCheckedText(
        nullptr, QStringLiteral("Rename Output"), QStringLiteral("New name of F2:"), QStringLiteral("F2"), check);
    QCOMPARE(initial, QStringLiteral("F2"));
    QVERIFY(openAfterRefusal);
    QCOMPARE(fault, QStringLiteral("An output named F1 exists already."));
    QCOMPARE(typed, std::optional<QString>(QStringLiteral("Sum")));
}

void TestDialogs::askSave_data()
{
    QTest::addColumn<int>("button"); // clicked; NoButton: a key instead
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    using Answer = Dialogs::SaveAnswer;
    QTest::newRow("Return takes the default, Save") << int(QMessageBox::NoButton) << int(Qt::Key_Return)
                                                     << int(Answer::Save);
    QTest::newRow("Escape answers Cancel") << int(QMessageBox::NoButton) << int(Qt::Key_Escape)
                                           << int(Answer::Cancel);
    // The key is 0 because a row with a button never sends one.
    QTest::newRow("Discard") << int(QMessageBox::Discard) << 0 << int(Answer::Discard);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 0 << int(Answer::Cancel);
}

void TestDialogs::askSave()
{
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(int, answer);
    QString text;
    QList<QMessageBox::StandardButton> buttons;
    WhenBoxOpens([&](QMessageBox *box) {
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            buttons << box->standardButton(b);
        if (button != QMessageBox::NoButton)
            box->button(QMessageBox::StandardButton(button))->click();
        else
            QTest::keyClick(box, Qt::Key(key));
    });
    const Dialogs::SaveAnswer given =
        Dialogs::Current().AskSave(nullptr, QStringLiteral("Zorvane Formula"), QStringLiteral("Save changes to f.zvf?"));
    QCOMPARE(int(given), answer);
    QCOMPARE(text, QStringLiteral("Save changes to f.zvf?"));
    // The order in which the box lists its buttons is not under test. Sorted by enum value, Save
    // (0x800) comes before Cancel (0x400000) and Discard (0x800000), as in the expected list.
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Save, QMessageBox::Cancel, QMessageBox::Discard}));
}

void TestDialogs::saveDialogOpensOnTheGivenFile()
{
    QTemporaryDir folder;
    QVERIFY(MakeFiles(QDir(folder.path()), {"f1.zvf"}));
    Dialogs::FileDialog dialog = FormulaDialog;
    // A full path is given; the dialog must split it, opening on the folder and putting the bare
    // name in the name box.
    dialog.selection = QDir(folder.path()).filePath("f1.zvf");
    QString shownFolder, shownName;
    WhenFileDialogOpens([&](QFileDialog *open) {
        shownFolder = open->directory().absolutePath();
        auto *name = open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        shownName = name ? name->text() : QStringLiteral("<no name box>");
        open->reject();
    });
    // A dialog rejected by the user yields an empty path.
    QCOMPARE(Dialogs::Current().SaveFileName(nullptr, dialog), QString());
    QCOMPARE(shownFolder, QDir(folder.path()).absolutePath());
    QCOMPARE(shownName, QStringLiteral("f1.zvf"));
}

void TestDialogs::fileFilterLists_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("formulas") << 0 << QStringList{"a.zvf", "b.zvf"};
    // "notes" is the telling name: matched literally, the pattern *.* asks for a dot and would
    // leave it out.
    QTest::newRow("all files, also without a dot") << 1 << QStringList{"a.zvf", "b.zvf", "notes", "x.txt"};
}

void TestDialogs::fileFilterLists()
{
    QFETCH(int, filter);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    QVERIFY(MakeFiles(QDir(folder.path()), {"a.zvf", "b.zvf", "notes", "x.txt"}));

    QStringList entries, shown;
    WhenFileDialogOpens([&](QFileDialog *dialog) {
        // FormulaDialog names no folder, so the temporary one is set here, before the list is
        // read.
        dialog->setDirectory(folder.path());
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; types && i < types->count(); ++i)
            entries << types->itemText(i);
        // Chosen from the list as the user does: the second is one key down.
        for (int i = 0; types && i < filter; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        shown = ListedNames(dialog, listed.size());
        dialog->reject();
    });
    QCOMPARE(Dialogs::Current().OpenFileName(nullptr, FormulaDialog), QString());
    // The choices show the descriptions alone, without the patterns that follow the bars.
    QCOMPARE(entries, (QStringList{"Zorvane Formulas (*.zvf)", "All Files (*.*)"}));
    QCOMPARE(shown, listed);
}

void TestDialogs::typedFileName_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("typed");  // "@" stands for the folder
    QTest::addColumn<QString>("chosen"); // in the folder

    // Both files exist, so a suffix added regardless would open notes.zvf, the wrong one, without
    // any error.
    QTest::newRow("open: an existing name without a dot as typed")
        << false << QStringList{"notes", "notes.zvf"} << "notes" << "notes";
    QTest::newRow("open: an existing path without a dot as typed")
        << false << QStringList{"notes", "notes.zvf"} << "@/notes" << "notes";
    QTest::newRow("open: a missing name gets the suffix") << false << QStringList{"draft.zvf"} << "draft"
                                                          << "draft.zvf";
    // a.b.zvf exists as well, so here too an added suffix would go unnoticed but for the path
    // compared.
    QTest::newRow("open: a name with a dot as typed") << false << QStringList{"a.b", "a.b.zvf"} << "a.b"
                                                      << "a.b";
    // Saving differs from opening: though "notes" exists, the name still gets the suffix.
    QTest::newRow("save: the suffix is added") << true << QStringList{"notes"} << "notes" << "notes.zvf";
}

void TestDialogs::typedFileName()
{
    QFETCH(bool, save);
    QFETCH(QStringList, files);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QVERIFY(MakeFiles(QDir(folder.path()), files));

    WhenFileDialogOpens([&](QFileDialog *dialog) {
        dialog->setDirectory(folder.path());
        // Called for its wait alone: every row makes at least one file, so one listed name shows
        // that the folder has been read before the typing starts.
        ListedNames(dialog, 1);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return dialog->reject();
        // The replacement is made on a copy; a row without "@" is typed unchanged.
        QTest::keyClicks(name, QString(typed).replace('@', folder.path()));
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) // refused: give up rather than hang
            dialog->reject();
    });
    // Had the handler given up, the path would be empty and the comparison below would fail.
    const QString path = save ? Dialogs::Current().SaveFileName(nullptr, FormulaDialog)
                              : Dialogs::Current().OpenFileName(nullptr, FormulaDialog);
    QCOMPARE(path, QDir(folder.path()).filePath(chosen));
}

// Creates the QApplication that the timers above use through qApp, then runs the private slots.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
