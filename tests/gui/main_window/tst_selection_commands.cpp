// The Edit commands on the editor's selection (Cut, Copy, Paste, Select
// All, a palette button), each change one step of the history; and what a
// screen reader finds in the main window: a name on every button, the
// palette's scroll arrows included, and only the recent files there are.
#include "folder_fixture.h"
#include "main_window/recent_files.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QSettings>
#include <QtTest>

namespace {

// Every accessible object below Root, depth first.
void Walk(QAccessibleInterface *root, QList<QAccessibleInterface *> &found)
{
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        found << child;
        Walk(child, found);
    }
}

QString Name(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

} // namespace

class TestSelectionCommands : public QObject, private FolderFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editCommands_data();
    void editCommands();
    void cutOnlyWithASelection();
    void everyButtonHasAName();
    void onlyPresentRecentFilesAreExposed();

private:
    QTemporaryDir settings;
    std::unique_ptr<TZorvaneBox> window;
};

void TestSelectionCommands::initTestCase()
{
    QVERIFY(settings.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("ZorvaneTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

void TestSelectionCommands::init()
{
    QVERIFY(StartFixture());
    QSettings().clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("x&y"));
}

void TestSelectionCommands::cleanup()
{
    window.reset();
    StopFixture();
}

void TestSelectionCommands::editCommands_data()
{
    QTest::addColumn<QString>("keys");    // Shift+Left presses ("<" each) from the end, or "all"
    QTest::addColumn<QString>("command"); // a command's name, or "button Z" for a palette button
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("clipboard");

    // From "a&b=b&a" with the caret at its end.
    QTest::newRow("cut") << "<<" << "Cut1" << "a&b=b" << 5 << "&a";
    QTest::newRow("copy the selection") << "<<<" << "Copy1" << "a&b=b&a" << 4 << "b&a";
    QTest::newRow("copy without a selection") << "" << "Copy1" << "a&b=b&a" << 7 << "a&b=b&a";
    QTest::newRow("paste replaces it") << "<<" << "Paste1" << "a&b=bx&y" << 8 << "x&y";
    QTest::newRow("paste at the caret") << "" << "Paste1" << "a&b=b&ax&y" << 10 << "x&y";
    QTest::newRow("a palette button replaces it") << "<<<" << "button Z" << "a&b=Z" << 5 << "x&y";
    QTest::newRow("select all then cut") << "all" << "Cut1" << "" << 0 << "a&b=b&a";
}

// The change is one step: one Undo brings back the formula as it was.
void TestSelectionCommands::editCommands()
{
    QFETCH(QString, keys);
    QFETCH(QString, command);
    QFETCH(QString, clipboard);
    window = ShownWindow();
    TZorvaneText *editor = window->EditorControl();
    if (keys == "all")
        Command(*window, "SelectAll1")->trigger();
    for (int i = 0; keys != "all" && i < keys.size(); ++i)
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);

    if (command.startsWith("button "))
        PaletteButton(*window, command.back())->click();
    else
        Command(*window, command.toLatin1().constData())->trigger();

    QTEST(QString::fromStdString(Formula(*window)), "formula");
    QTEST(editor->CaretPos(), "caret");
    QCOMPARE(Panel(*window, 3), QStringLiteral("Pos: %1").arg(editor->CaretPos()));
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(!editor->HasSelection() || command == "Copy1");
    if (Formula(*window) != "a&b=b&a") {
        Command(*window, "Undo1")->trigger();
        QCOMPARE(Formula(*window), std::string("a&b=b&a"));
        QVERIFY(!Command(*window, "Undo1")->isEnabled());
    }
}

// Ctrl+X reaches Cut while there is a selection, and nothing without one.
void TestSelectionCommands::cutOnlyWithASelection()
{
    window = ShownWindow();
    TZorvaneText *editor = window->EditorControl();
    QAction *cut = Command(*window, "Cut1");
    QCOMPARE(cut->shortcut(), QKeySequence("Ctrl+X"));
    QVERIFY(!cut->isEnabled());
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(cut->isEnabled());
    QTest::keyClick(editor, Qt::Key_End);
    QVERIFY(!cut->isEnabled());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); // Select All
    QVERIFY(cut->isEnabled());
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Formula(*window), std::string());
    QVERIFY(!cut->isEnabled());
}

void TestSelectionCommands::everyButtonHasAName()
{
    window = ShownWindow();
    QList<QAccessibleInterface *> all;
    Walk(QAccessible::queryAccessibleInterface(window.get()), all);
    int buttons = 0;
    for (QAccessibleInterface *face : all) {
        if (face->role() != QAccessible::Button || face->state().invisible)
            continue;
        ++buttons;
        QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(face->object()->objectName()));
    }
    QVERIFY(buttons >= 6 + 2); // the operators and the arrows at least
    auto *scroller = window->findChild<QWidget *>(QStringLiteral("Scroller"));
    QCOMPARE(Name(scroller->findChild<QWidget *>(QStringLiteral("LeftArrow"))), QStringLiteral("Scroll left"));
    QCOMPARE(Name(scroller->findChild<QWidget *>(QStringLiteral("RightArrow"))), QStringLiteral("Scroll right"));
}

// Recent Files holds as many entries as there are files; the others, kept
// for their shortcuts, are not in the menu for a screen reader to find.
void TestSelectionCommands::onlyPresentRecentFilesAreExposed()
{
    RecentFiles::Add(folder->filePath("one.zvf"));
    RecentFiles::Add(folder->filePath("two.zvf"));
    window = ShownWindow();
    auto *menu = window->findChild<QMenu *>(QStringLiteral("RecentFiles1"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(face);

    QStringList names;
    for (int i = 0; i < face->childCount(); ++i)
        names << face->child(i)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList{QStringLiteral("1 ") + QDir::toNativeSeparators(folder->filePath("two.zvf")),
                                 QStringLiteral("2 ") + QDir::toNativeSeparators(folder->filePath("one.zvf"))}));
}

QTEST_MAIN(TestSelectionCommands)
#include "tst_selection_commands.moc"
