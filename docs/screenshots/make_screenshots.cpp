// Makes the README's pictures of the main window and the All Combinations
// window under a dark palette, as a screen at scale 2 shows them. Run on
// Qt's offscreen platform:
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 make_screenshots DOCS_FOLDER
// It writes main_window_dark.png and table_window_dark.png there.
#include "editor/zorvanetext.h"
#include "main_window/application.h"
#include "main_window/mainunit.h"
#include "main_window/value_dialog.h"
#include "table_window/combination_box.h"

#include "pictures.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPalette>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Shift+Left, Count times, as the keyboard selects.
void SelectBackwards(QWidget *editor, int count)
{
    for (int i = 0; i < count; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
        QApplication::sendEvent(editor, &press);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    TZorvaneApplication application(argc, argv);
    const QDir docs(application.arguments().value(1, QStringLiteral(".")));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());

    // Loaded from a file, the formula has no unsaved change to ask about at the end.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("formula.zvf")));
    if (!file.open(QIODevice::WriteOnly) || file.write("(a>b)&(b>c)>(a=c)\r\n") < 0)
        return 1;
    file.close();
    TZorvaneBox window(file.fileName());
    ZorvaneBox = &window;
    SpecificBox = new TSpecificBox(&window);
    CombinationBox = new TCombinationBox(&window);
    window.show();
    TZorvaneText *editor = window.EditorControl();
    SelectBackwards(editor, 5); // "(a=c)", in the highlight
    bool ok = false;
    // Once the window has followed the editor (the reading line comes with
    // the next turn of the event loop); then All Values, which runs modally:
    // the table window is taken once its rows are in.
    QTimer::singleShot(100, &window, [&] {
        ok = Save(&window, docs.filePath(QStringLiteral("main_window_dark.png")));
        QTimer::singleShot(1500, &window, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ok = box && Save(box, docs.filePath(QStringLiteral("table_window_dark.png"))) && ok;
            if (box)
                box->close();
        });
        window.findChild<QAction *>(QStringLiteral("AllValues1"))->trigger();
        QApplication::quit();
    });
    application.exec();
    return ok ? 0 : 1;
}
