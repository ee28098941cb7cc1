/*
 * Builds the main window and turns clicks and menu choices into calls of its command methods. The
 * constructor makes the panels, buttons, menus, editor and history in an order where later steps
 * use the widgets of earlier ones. A palette or operator click ends in insertSymbol, which changes
 * the editor inside History->Record so that it becomes one undo step. The editor reports back
 * through OnChange and OnCaretMove, which update the window first and the history second. In the
 * other direction, undo and redo come back through the callback given to FormulaHistory, which
 * shows the formula and then its file.
 */
#include "mainunit.h"

#include "application.h"
#include "bevel.h"
#include "design_window/design_window.h"
#include "dialogs/screen_fit.h"
#include "editor/zorvanetext.h"
#include "formula_history.h"
#include "operator_faces.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <memory>
#include <utility>

// Null until main has finished constructing the form, so nothing that runs inside the constructor
// may go through this pointer.
TZorvaneBox *ZorvaneBox = nullptr;

namespace {

// The buttons stand at the top of their row, so with a height of 22 they leave 2 pixels of the
// bevel visible beneath them.
constexpr int RowHeight = 24;       // each of the two button rows
constexpr int ButtonHeight = 22;
constexpr int PaletteButtonWidth = 23;
// Also the distance of one scroll step, so that a click of the scroller moves the palette by
// exactly one button and the buttons stay on the same 24-pixel grid.
constexpr int PaletteStep = 24;     // a 1-pixel gap between palette buttons
constexpr int WideGlyphWidth = 36;  // implication and equivalence glyphs

const char *const SampleFormula = "a&b=b&a";
const char *const FormulaFilter = "Zorvane Formulas (*.zvf)|*.zvf|All Files (*.*)|*.*";

struct OperatorButton {
    const char *name;
    int left;
    int width;
    // Kept as a member pointer so that one loop can create and connect the whole row; the call
    // goes through runCommand.
    void (TZorvaneBox::*handler)();
    const char *hint; // two lines joined by CR LF
    const char *spoken; // the accessible name
};

// Left to right along the operator row.
const OperatorButton OperatorButtons[] = {
    {"NotBtn", 0, 23, &TZorvaneBox::NotBtnClick, "Not\r\nShortcut: !", "Not"},
    {"AndBtn", 24, 23, &TZorvaneBox::AndBtnClick, "And\r\nShortcut: &", "And"},
    {"OrBtn", 48, 23, &TZorvaneBox::OrBtnClick, "Or\r\nShortcut: l", "Or"},
    {"ImplyBtn", 72, 40, &TZorvaneBox::ImplyBtnClick, "Implication\r\nShortcut: >", "Implication"},
    {"EqualBtn", 112, 41, &TZorvaneBox::EqualBtnClick, "Equivalence\r\nShortcut: =", "Equivalence"},
    {"XorBtn", 153, 23, &TZorvaneBox::XorBtnClick, "Xor\r\nShortcut: +", "Exclusive or"},
};

// Glyphs in the order the buttons receive them; the two arrows are widened.
const struct {
    // Must equal a name in OperatorButtons: setOperatorGlyphs finds the button by this object
    // name, and an entry without a match is skipped, which leaves its button without a picture.
    const char *button;
    const char *glyph;
    bool widened;
    char op;
} OperatorGlyphs[] = {
    {"AndBtn", "AND", false, '&'},         {"OrBtn", "OR", false, '|'},
    {"NotBtn", "NOT", false, '!'},         {"ImplyBtn", "IMPLICATION", true, '>'},
    {"EqualBtn", "EQUIVALENCE", true, '='}, {"XorBtn", "XOR", false, '+'},
};

QFont FormFont()
{
    QFont font(QStringLiteral("Courier New"));
    // 8 * 96 / 72 is 10.67, rounded to 11. A size in pixels does not grow with the screen's dpi
    // setting, as one in points would, and so keeps step with the fixed pixel sizes of the rows.
    font.setPixelSize(11); // 8 point at 96 dpi
    return font;
}

// The glyph on a wider transparent canvas, the picture kept at the left.

QToolButton *FlatButton(QWidget *parent, const QRect &geometry, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    // A click must not take the keyboard focus from the editor, so that the user can go on typing
    // after inserting a symbol.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    return button;
}

} // namespace

TZorvaneBox::TZorvaneBox(const QString &StartFile, QWidget *parent)
    : QMainWindow(parent),
      OD{QStringLiteral("Load zorvane formula from"), QLatin1String(FormulaFilter),
         QStringLiteral("zvf")},
      SD{QStringLiteral("Save zorvane formula to..."), QLatin1String(FormulaFilter),
         QStringLiteral("zvf")},
      startFile_(StartFile)
{
    // The order matters. The panels come first because the buttons and the editor are placed in
    // them; the menus precede the history, which sets Undo1 and Redo1; the editor precedes the
    // history that watches it; and the glyphs need the operator buttons to exist under their
    // object names.
    createPanels();
    createOperatorButtons();
    createMenus();
    createStatusBar();
    createEditor();
    createHistory();
    createReadingLine();
    setOperatorGlyphs();
    createPalette();
    placeOnScreen();
}

// The operator faces follow the palette (a dark theme).
void TZorvaneBox::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The faces are drawn in the palette's ButtonText colour and would keep the old one otherwise.
    // The test of SymbolPanel covers a palette change that comes before createPanels has made the
    // row.
    if (event->type() == QEvent::PaletteChange && SymbolPanel)
        setOperatorGlyphs();
}

// The formula first, then a design changed since its last export.
void TZorvaneBox::closeEvent(QCloseEvent *event)
{
    // The second question is asked only when the first did not end in Cancel. DesignBox is null
    // until the design window is first opened, and then there is nothing to ask about.
    if (SaveChangesFirst() && (!DesignBox || DesignBox->ExportChangesFirst()))
        event->accept();
    else
        event->ignore();
}

void TZorvaneBox::setVisible(bool visible)
{
    // The base class goes first so that the window is already showing when the file is loaded.
    // Later showings pass here too, but find startFile_ empty.
    QMainWindow::setVisible(visible);
    if (visible)
        loadStartFile();
}

void TZorvaneBox::loadStartFile()
{
    // The member is emptied before the load begins, not after it, so a second showing during the
    // load cannot start it again.
    const QString file = std::exchange(startFile_, QString());
    if (file.isEmpty())
        return;
    RunCommand(this, [this, &file] { LoadFormulaFile(file); });
    // Without this, Undo could lead back to the sample formula. When the file cannot be loaded,
    // the sample is still in the editor and remains the beginning.
    History->Restart(); // the history begins with the file's formula
}

void TZorvaneBox::createPanels()
{
    auto *client = new QWidget(this);
    client->setFont(FormFont());
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The alphabet row: the bevel fills it, the scroller's panel sits at its
    // right end above the palette buttons.
    AlphabetPanel = new QWidget(client);
    AlphabetPanel->setObjectName(QStringLiteral("AlphabetPanel"));
    AlphabetPanel->setFixedHeight(RowHeight);
    auto *bevel1 = new TBevel(AlphabetPanel);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    Panel1 = new QWidget(AlphabetPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(32);
    // The panel has to be opaque, since palette buttons slide beneath it; unfilled, it would let
    // them show through around the scroller.
    Panel1->setAutoFillBackground(true);
    Scroller = new TUpDown(Panel1);
    Scroller->setObjectName(QStringLiteral("Scroller"));
    Scroller->setAccessibleName(QStringLiteral("Palette scroller"));
    Scroller->setGeometry(0, 4, 33, 16);
    connect(Scroller, &TUpDown::changingEx, this, &TZorvaneBox::ScrollerChangingEx);
    // Both widgets share cell 0,0, so they overlap instead of standing side by side. The palette
    // buttons are left out of this layout on purpose: they have fixed positions, which
    // ScrollerChangingEx changes and a layout would reset.
    auto *alphabetCell = new QGridLayout(AlphabetPanel);
    alphabetCell->setContentsMargins(0, 0, 0, 0);
    alphabetCell->addWidget(bevel1, 0, 0);
    alphabetCell->addWidget(Panel1, 0, 0, Qt::AlignRight);

    SymbolPanel = new QWidget(client);
    SymbolPanel->setObjectName(QStringLiteral("SymbolPanel"));
    SymbolPanel->setFixedHeight(RowHeight);
    auto *bevel2 = new TBevel(SymbolPanel);
    bevel2->setObjectName(QStringLiteral("Bevel2"));
    auto *symbolCell = new QGridLayout(SymbolPanel);
    symbolCell->setContentsMargins(0, 0, 0, 0);
    symbolCell->addWidget(bevel2, 0, 0);

    // Both rows have a fixed height, so the editor, which createEditor appends to this same
    // column, gets the space that remains.
    column->addWidget(AlphabetPanel);
    column->addWidget(SymbolPanel);
    setCentralWidget(client);
}

void TZorvaneBox::createOperatorButtons()
{
    for (const OperatorButton &op : OperatorButtons) {
        QToolButton *button = FlatButton(SymbolPanel, QRect(op.left, 0, op.width, ButtonHeight),
                                         QString::fromLatin1(op.hint));
        button->setObjectName(QLatin1String(op.name));
        button->setAccessibleName(QLatin1String(op.spoken));
        const auto handler = op.handler;
        connect(button, &QToolButton::clicked, this, [this, handler] { runCommand(handler); });
    }
}

// The menu owns the new action. The name becomes its object name, by which it can be looked up,
// while the caption carries the access key after the ampersand.
QAction *TZorvaneBox::addCommand(QMenu *menu, const QString &name, const QString &caption,
                                 const QKeySequence &shortcut, void (TZorvaneBox::*handler)())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, handler] { runCommand(handler); });
    return action;
}

// The action sits directly on the menu bar and opens no submenu, so choosing it runs the command
// at once.
QAction *TZorvaneBox::addBarCommand(const QString &name, const QString &caption,
                                    const QKeySequence &shortcut, void (TZorvaneBox::*handler)())
{
    QAction *action = menuBar()->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, handler] { runCommand(handler); });
    return action;
}

void TZorvaneBox::createMenus()
{
    createFileMenu();
    createEditMenu();
    createCalculateMenu();
    addBarCommand(QStringLiteral("About1"), QStringLiteral("&About"), QKeySequence(Qt::Key_F1),
                  &TZorvaneBox::About1Click);
    addBarCommand(QStringLiteral("Exit1"), QStringLiteral("E&xit"), QKeySequence(),
                  &TZorvaneBox::Exit1Click);
}

void TZorvaneBox::createFileMenu()
{
    QMenu *file1 = menuBar()->addMenu(QStringLiteral("&File"));
    file1->setObjectName(QStringLiteral("File1"));
    addCommand(file1, QStringLiteral("New1"), QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
               &TZorvaneBox::New1Click);
    addCommand(file1, QStringLiteral("Open1"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
               &TZorvaneBox::Open1Click);
    addCommand(file1, QStringLiteral("Save1"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &TZorvaneBox::Save1Click);
    file1->addSeparator();
    createRecentMenu(file1);
}

// Undo and Redo are enabled while there is a step to take (see createHistory).
// Redo answers Ctrl+Shift+Z and Ctrl+Y alike.
void TZorvaneBox::createEditMenu()
{
    QMenu *edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = addCommand(edit1, QStringLiteral("Undo1"), QStringLiteral("&Undo"),
                       QKeySequence(Qt::CTRL | Qt::Key_Z), &TZorvaneBox::Undo1Click);
    Redo1 = addCommand(edit1, QStringLiteral("Redo1"), QStringLiteral("&Redo"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TZorvaneBox::Redo1Click);
    // setShortcuts replaces the whole list, so the key given to addCommand is repeated here;
    // leaving it out would drop Ctrl+Shift+Z.
    Redo1->setShortcuts({Redo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit1->addSeparator();
    Cut1 = addCommand(edit1, QStringLiteral("Cut1"), QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                      &TZorvaneBox::Cut1Click);
    Cut1->setEnabled(false); // while nothing is selected
    addCommand(edit1, QStringLiteral("Copy1"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
               &TZorvaneBox::Copy1Click);
    addCommand(edit1, QStringLiteral("Paste1"), QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
               &TZorvaneBox::Paste1Click);
    // Must come straight after Paste and before the separator: createNotationMenus takes the last
    // action of the menu as Paste, and puts Copy As in front of it and Paste From behind it.
    createNotationMenus(edit1);
    edit1->addSeparator();
    addCommand(edit1, QStringLiteral("SelectAll1"), QStringLiteral("Select &All"),
               QKeySequence(Qt::CTRL | Qt::Key_A), &TZorvaneBox::SelectAll1Click);
}

void TZorvaneBox::createCalculateMenu()
{
    QMenu *calculate1 = menuBar()->addMenu(QStringLiteral("C&alculate"));
    calculate1->setObjectName(QStringLiteral("Calculate1"));
    addCommand(calculate1, QStringLiteral("AllValues1"), QStringLiteral("&All Values"),
               QKeySequence(Qt::Key_F5), &TZorvaneBox::AllValues1Click);
    addCommand(calculate1, QStringLiteral("SpecificSet1"), QStringLiteral("&Specific Set"),
               QKeySequence(Qt::Key_F6), &TZorvaneBox::SpecificSet1Click);
    addCommand(calculate1, QStringLiteral("CompareWith1"), QStringLiteral("Co&mpare With..."),
               QKeySequence(Qt::CTRL | Qt::Key_M), &TZorvaneBox::CompareWith1Click);
    addCommand(calculate1, QStringLiteral("Simplify1"), QStringLiteral("S&implify..."),
               QKeySequence(Qt::CTRL | Qt::Key_I), &TZorvaneBox::Simplify1Click);
    addCommand(calculate1, QStringLiteral("CheckArgument1"), QStringLiteral("Check an A&rgument..."),
               QKeySequence(Qt::CTRL | Qt::Key_R), &TZorvaneBox::CheckArgument1Click);
    addCommand(calculate1, QStringLiteral("DesignFromTable1"), QStringLiteral("&Design from Table..."),
               QKeySequence(Qt::CTRL | Qt::Key_D), &TZorvaneBox::DesignFromTable1Click);
    addCommand(calculate1, QStringLiteral("DrawCircuit1"), QStringLiteral("Draw Circ&uit..."),
               QKeySequence(), &TZorvaneBox::DrawCircuit1Click);
    addCommand(calculate1, QStringLiteral("DecisionDiagram1"), QStringLiteral("Decision Dia&gram..."),
               QKeySequence(), &TZorvaneBox::DecisionDiagram1Click);
    calculate1->addSeparator()->setObjectName(QStringLiteral("N1"));
    addCommand(calculate1, QStringLiteral("SyntaxCheck1"), QStringLiteral("Syntax &Check"),
               QKeySequence(Qt::Key_F9), &TZorvaneBox::SyntaxCheck1Click);
}

void TZorvaneBox::createEditor()
{
    Editor = new TZorvaneText(centralWidget());
    Editor->setObjectName(QStringLiteral("Editor"));
    centralWidget()->layout()->addWidget(Editor);
    Editor->BackgroundColor = palette().color(QPalette::Base);
    Editor->CaretColor = palette().color(QPalette::Text);
    // History is still null while the editor is being set up, hence the test here and in
    // OnCaretMove. The callback looks at the member at each call, so it needs no new connection
    // once createHistory has run.
    Editor->OnChange = [this](TZorvaneText *sender) {
        EditorChange(sender);
        if (History)
            History->EditorChanged();
    };
    Editor->OnCaretMove = [this](TZorvaneText *sender) {
        EditorCaretMove(sender);
        if (History)
            History->CaretMoved();
    };
    // Set before the history exists, so the sample is where the history begins and not a step that
    // Undo could take away.
    Editor->SetFormula(SampleFormula);
}

// The history begins with the sample formula, untitled and unchanged.
void TZorvaneBox::createHistory()
{
    // showFile is called here as well as on cleanChanged, because undoing a load can bring back
    // another file while the clean state stays the same.
    History = new FormulaHistory(Editor, [this](const FormulaState &state) {
        showFormula(state);
        showFile();
    }, this);
    const QUndoStack *stack = History->Stack();
    // The stack's signals report changes only, so the state at the start has to be set by hand;
    // otherwise both commands would look available with nothing to undo.
    Undo1->setEnabled(stack->canUndo());
    Redo1->setEnabled(stack->canRedo());
    connect(stack, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    // Tied to the history, which cuts it before its stack goes (a stack
    // being destroyed reports itself clean).
    connect(stack, &QUndoStack::cleanChanged, History, [this] { showFile(); });
    showFile();
}

void TZorvaneBox::setOperatorGlyphs()
{
    for (const auto &entry : OperatorGlyphs) {
        auto *button = SymbolPanel->findChild<QToolButton *>(QLatin1String(entry.button));
        const std::unique_ptr<QPixmap> glyph = TZorvaneText::LoadSymbolBitmap(QLatin1String(entry.glyph));
        // A missing button or bitmap costs only that one picture; the loop goes on with the other
        // operators.
        if (!button || !glyph)
            continue;
        const int width = entry.widened ? WideGlyphWidth : glyph->width();
        const QPixmap face = OperatorFace(*glyph, entry.op, width, devicePixelRatioF(),
                                          palette().color(QPalette::ButtonText));
        // The icon size is given in device-independent pixels. A face 72 pixels wide with a device
        // pixel ratio of 2 measures 36, so the picture keeps its size on the screen and gains
        // detail.
        button->setIcon(QIcon(face));
        button->setIconSize(face.deviceIndependentSize().toSize());
    }
}

void TZorvaneBox::createPalette()
{
    // Carried by reference through the three calls, so the groups join without a gap: a starts at
    // 0, A at 26 * 24 = 624, 0 at 52 * 24 = 1248, and the last button, 9, stands at 1464.
    int NextLeft = 0;
    AlphabetButtons.clear();
    AddAlphabetButtons('a', 'z', NextLeft);
    AddAlphabetButtons('A', 'Z', NextLeft);
    AddAlphabetButtons('0', '9', NextLeft);
    Panel1->raise(); // a button scrolled beneath the scroller is hidden
}

void TZorvaneBox::AddAlphabetButtons(char First, char Last, int &NextLeft)
{
    for (int code = First; code <= Last; ++code) {
        const QString character(QChar::fromLatin1(static_cast<char>(code)));
        QToolButton *button =
            FlatButton(AlphabetPanel, QRect(NextLeft, 0, PaletteButtonWidth, ButtonHeight),
                       QStringLiteral("Insert symbol: ") + character);
        button->setText(character);
        button->setAccessibleName(QStringLiteral("Insert symbol ") + character);
        // The handler reads the character from the button's text at the time of the click, so the
        // text set above is the only place that holds it.
        connect(button, &QToolButton::clicked, this, [this, button] {
            RunCommand(this, [this, button] { AlphabetBtnClick(button); });
        });
        AlphabetButtons.push_back(button);
        NextLeft += PaletteStep;
    }
}

void TZorvaneBox::placeOnScreen()
{
    resize(533, 360);
    PlaceOnScreen(*this);
}

// Operator buttons and menu commands both arrive here, so what RunCommand does around a command
// applies to them alike.
void TZorvaneBox::runCommand(void (TZorvaneBox::*handler)())
{
    RunCommand(this, [this, handler] { (this->*handler)(); });
}

// No scroll offset is stored: the positions of the first and last buttons are the state, and the
// limits are tested against them before the move. A direction that is neither Up nor Down gives
// step 0 and moves nothing.
void TZorvaneBox::ScrollerChangingEx(bool &, short, TUpDown::Direction Direction)
{
    const int step = Direction == TUpDown::Direction::Up     ? -PaletteStep
                     : Direction == TUpDown::Direction::Down ? PaletteStep
                                                             : 0;
    // The outer width decides how far the palette may move left.
    if (step < 0 && !AlphabetButtons.empty() &&
        AlphabetButtons.back()->x() < frameGeometry().width() - 50)
        return;
    // The first button starts at 0 and moves by 24 both ways, so scrolling back brings it to
    // exactly 0, where this test stops it.
    if (step > 0 && !AlphabetButtons.empty() && AlphabetButtons.front()->x() >= 0)
        return;
    for (QToolButton *button : AlphabetButtons)
        button->move(button->x() + step, button->y());
}

// As typed: in place of the selection, if any.
void TZorvaneBox::insertSymbol(char character)
{
    // Everything the editor does inside the call counts as one step, so a single Undo takes out
    // the symbol and brings back the selection's text that it replaced.
    History->Record(QStringLiteral("Insert"), [this, character] {
        if (Editor->HasSelection()) {
            Editor->ReplaceSelection(std::string(1, character));
            return;
        }
        auto symbol = std::make_unique<TZorvaneSymbol>();
        symbol->SetCharacter(character);
        // The move hands the symbol over to the editor; it must not be used here afterwards.
        Editor->InsertAtCaret(std::move(symbol));
    });
    Editor->Repaint();
}

void TZorvaneBox::AlphabetBtnClick(QAbstractButton *Sender)
{
    // Reverses the fromLatin1 conversion in AddAlphabetButtons. The text must not be empty, which
    // holds because each palette button is given one character there.
    insertSymbol(Sender->text().at(0).toLatin1());
}

// These characters match the op values in OperatorGlyphs; a changed operator sign has to be
// changed in both places.
void TZorvaneBox::NotBtnClick() { insertSymbol('!'); }
void TZorvaneBox::AndBtnClick() { insertSymbol('&'); }
void TZorvaneBox::OrBtnClick() { insertSymbol('|'); }
void TZorvaneBox::ImplyBtnClick() { insertSymbol('>'); }
void TZorvaneBox::EqualBtnClick() { insertSymbol('='); }
void TZorvaneBox::XorBtnClick() { insertSymbol('+'); }

void TZorvaneBox::About1Click()
{
    // Lines are separated by a single CR.
    const QString text = QStringLiteral("Zorvane Formula Evaluator\r"
                                        "\r"
                                        "Author: the Zorvane Formula developers\r"
                                        "Date: December 2026\r"
                                        "Contact: the project's issue tracker");
    Dialogs::Current().Message(this, Dialogs::Icon::Information, QStringLiteral("Information"), text);
    // Opened from the menu bar by keyboard, the box would hand the keys back
    // to the bar, which takes letters as its access keys.
    Editor->setFocus();
}

// The close asks about unsaved changes (closeEvent).
void TZorvaneBox::Exit1Click()
{
    // This is only a request: when closeEvent ignores the event, the window stays open and the
    // program goes on.
    close();
}
