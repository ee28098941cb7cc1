/*
 * Builds the controls of the table window and turns what the user does with them into changes of
 * the design model. A handler checks or asks where it must, then calls the model; the model's
 * Changed signal goes to TableChanged and DesignChanged, which follow the new state and record it
 * for undo. The output chosen in the combo box is shared state: the map, the rename and remove
 * buttons and the grid's current column all work through its index. The constructor relies on a
 * fixed order, because later steps use controls that earlier ones made.
 */
#include "design_window.h"

#include "design_grid.h"
#include "design_map.h"
#include "design_model.h"
#include "dialogs/dialogs.h"
#include "simplify_window/form_label.h"
#include "dialogs/screen_fit.h"
#include "table_window/solver_job.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>
#include <QValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

// Turns each byte into one character. The size is passed along, so the text needs no closing null
// and is not cut at one.
QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The size the window asks for at least, where the screen has room.
const QSize MinimumSize(760, 560);

// Variable characters without repeats; more than ten may stand while being
// typed (a name may be taken out again) but make no table.
class VariablesValidator : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit refuses an edit judged Invalid, so VariablesEdited is not called for it;
    // Intermediate lets the text stand. Only the first ten characters decide between the two:
    // "abca" repeats a and is Invalid, while the eleven letters "abcdefghijk" have a faultless
    // first ten and are Intermediate.
    State validate(QString &input, int &) const override
    {
        const std::string text = input.toStdString();
        if (!VariablesFault(text))
            return Acceptable;
        return VariablesFault(text.substr(0, std::min<std::size_t>(text.size(), TypedVariables))) ? Invalid : Intermediate;
    }
};

// A name that a CSV or PLA file keeps as an output's: two to 32 letters,
// digits or underscores.
bool GoodOutputName(const QString &name)
{
    // Static, so the pattern is compiled once, on the first call. The anchors make the whole name
    // count, not just a part of it.
    static const QRegularExpression good(QStringLiteral("^[A-Za-z0-9_]{2,32}$"));
    return good.match(name).hasMatch();
}

} // namespace

TDesignBox::TDesignBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Design from Table"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The model comes first because createGrid hands it to the grid. createUndo needs
    // VariablesEdit for its event filter, and placeControls needs the two undo buttons that
    // createUndo makes.
    Model = new DesignModel(this);
    createTop();
    createGrid();
    createForms();
    createBottom();
    createUndo();
    placeControls();
    // Connected before the first SetVariables, so that the starting table over abc, with its 2^3 =
    // 8 rows, reaches TableChanged like any later one.
    connect(Model, &DesignModel::Changed, this, &TDesignBox::TableChanged);
    Model->SetVariables("abc");
    VariablesEdit->setText(QStringLiteral("abc"));
    // Comes after the starting variables are set: the snapshot taken here already holds abc, and
    // DesignChanged is not connected until now, so the user cannot undo back to a table without
    // variables.
    startHistory();
    // Stays after all the creating, since it finds the buttons by searching the window's children.
    noDefaultButton();
}

TDesignBox::~TDesignBox()
{
    // Done while the members still exist: the searches have to be told to stop before the results
    // and jobs they work with are destroyed.
    stopAll();
    // The undo stack goes with the window's children, after this object has
    // become a plain widget; its last signals must not reach this window.
    Undo->disconnect(this);
}

void TDesignBox::createTop()
{
    VariablesEdit = new QLineEdit(this);
    VariablesEdit->setObjectName(QStringLiteral("VariablesEdit"));
    VariablesEdit->setAccessibleName(QStringLiteral("Variables"));
    VariablesEdit->setValidator(new VariablesValidator(VariablesEdit));
    VariablesEdit->setToolTip(QStringLiteral("The variables, one character each, the first the most significant bit"));
    VariablesNote = NamedLabel(QStringLiteral("VariablesNote"), this);
    // textEdited comes from the user's typing and not from setText, so the texts that the
    // constructor, restore and VariablesEdited put into the field do not come back as edits.
    connect(VariablesEdit, &QLineEdit::textEdited, this, &TDesignBox::VariablesEdited);
    OutputChoice = new QComboBox(this);
    OutputChoice->setObjectName(QStringLiteral("OutputChoice"));
    OutputChoice->setAccessibleName(QStringLiteral("Output shown"));
    // Another index means another output to minimise and draw. Code that refills the list has to
    // block this signal, as fillOutputs does.
    connect(OutputChoice, &QComboBox::currentIndexChanged, this, &TDesignBox::restart);
    addBtn = WindowButton(QStringLiteral("A&dd Output"), QStringLiteral("addBtn"), this);
    renameBtn = WindowButton(QStringLiteral("Re&name..."), QStringLiteral("renameBtn"), this);
    removeBtn = WindowButton(QStringLiteral("Remo&ve"), QStringLiteral("removeBtn"), this);
    renameBtn->setAccessibleName(QStringLiteral("Rename the output"));
    removeBtn->setAccessibleName(QStringLiteral("Remove the output"));
    connect(addBtn, &QPushButton::clicked, this, &TDesignBox::AddClick);
    connect(renameBtn, &QPushButton::clicked, this, &TDesignBox::RenameClick);
    connect(removeBtn, &QPushButton::clicked, this, &TDesignBox::RemoveClick);
}

void TDesignBox::createGrid()
{
    Grid = new TDesignGrid(Model, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setAccessibleName(QStringLiteral("Truth table"));
    Grid->setAccessibleDescription(QStringLiteral("One row per minterm: the first variable is the most significant bit"));
    Grid->setMinimumSize(220, 150);
    connect(Grid, &TDesignGrid::Note, this, &TDesignBox::showNote);
    // This ties the window to the selection model the grid has now. Giving the view another model
    // would replace its selection model, and the connection would have to be made again.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDesignBox::CurrentCellChanged);
    Map = new TDesignMap(this);
    Map->setObjectName(QStringLiteral("Map"));
    Map->setAccessibleName(QStringLiteral("Karnaugh map"));
    connect(Map, &TDesignMap::CellEdited, this, &TDesignBox::MapCellEdited);
    MapNote = NamedLabel(QStringLiteral("MapNote"), this);
    MapNote->setWordWrap(true);
}

void TDesignBox::createForms()
{
    const FormRows rows = MakeFormRows(this);
    Sum = rows.sum;
    Product = rows.product;
    connect(Sum.copyBtn, &QPushButton::clicked, this, [this] { CopyClick(Minimise::Form::SumOfProducts); });
    connect(Sum.putBtn, &QPushButton::clicked, this, [this] { PutClick(Minimise::Form::SumOfProducts); });
    connect(Product.copyBtn, &QPushButton::clicked, this, [this] { CopyClick(Minimise::Form::ProductOfSums); });
    connect(Product.putBtn, &QPushButton::clicked, this, [this] { PutClick(Minimise::Form::ProductOfSums); });
    ShortestForm = MakeShortestRow(this);
    connect(ShortestForm.form.copyBtn, &QPushButton::clicked, this, [this] {
        // Reads shortest_ at the time of the click, through this, so the text copied is the latest
        // one stored and not the one from when the button was made.
        QGuiApplication::clipboard()->setText(Latin1(shortest_.text));
    });
    connect(ShortestForm.form.putBtn, &QPushButton::clicked, this, [this] { emit FormulaChosen(shortest_.text); });
    connect(ShortestForm.Operators, &QComboBox::currentIndexChanged, this, &TDesignBox::OperatorsChanged);
}

void TDesignBox::createBottom()
{
    NoteLabel = NamedLabel(QStringLiteral("NoteLabel"), this);
    NoteLabel->setWordWrap(true);
    ProgressLabel = NamedLabel(QStringLiteral("ProgressLabel"), this);
    ProgressLabel->setWordWrap(true);
    importBtn = WindowButton(QStringLiteral("&Import..."), QStringLiteral("importBtn"), this);
    exportTableBtn = WindowButton(QStringLiteral("&Export Table..."), QStringLiteral("exportTableBtn"), this);
    exportResultBtn = WindowButton(QStringLiteral("Export &Result..."), QStringLiteral("exportResultBtn"), this);
    drawBtn = WindowButton(QStringLiteral("Dra&w Circuit..."), QStringLiteral("drawBtn"), this);
    closeBtn = WindowButton(QStringLiteral("C&lose"), QStringLiteral("closeBtn"), this);
    drawBtn->setAccessibleName(QStringLiteral("Draw the circuit of every output"));
    importBtn->setAccessibleName(QStringLiteral("Import a table or a PLA file"));
    exportTableBtn->setAccessibleName(QStringLiteral("Export the table as CSV or PLA"));
    exportResultBtn->setAccessibleName(QStringLiteral("Export the minimum of every output as PLA"));
    connect(importBtn, &QPushButton::clicked, this, &TDesignBox::ImportClick);
    connect(exportTableBtn, &QPushButton::clicked, this, &TDesignBox::ExportTableClick);
    connect(exportResultBtn, &QPushButton::clicked, this, &TDesignBox::ExportResultClick);
    connect(drawBtn, &QPushButton::clicked, this, [this] { emit DrawRequested(Model->Design()); });
    // reject hides a dialog shown with show() and does not delete it, so the design and its undo
    // history are there at the next Open.
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The variables and outputs along the top; the grid beside the map, the
// forms and the notes, scrolled on a low screen; the buttons along the bottom.
void TDesignBox::placeControls()
{
    auto *column = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    auto *variables = new QLabel(QStringLiteral("V&ariables:"), this);
    variables->setBuddy(VariablesEdit);
    top->addWidget(variables, 0, 0);
    top->addWidget(VariablesEdit, 0, 1);
    // Spans columns 2 to 5, over the three output buttons and the stretching column, so a long
    // message does not widen the button columns alone.
    top->addWidget(VariablesNote, 0, 2, 1, 4);
    auto *output = new QLabel(QStringLiteral("&Output:"), this);
    output->setBuddy(OutputChoice);
    top->addWidget(output, 1, 0);
    top->addWidget(OutputChoice, 1, 1);
    top->addWidget(addBtn, 1, 2);
    top->addWidget(renameBtn, 1, 3);
    top->addWidget(removeBtn, 1, 4);
    top->addWidget(undoBtn, 1, 6);
    top->addWidget(redoBtn, 1, 7);
    // The empty column 5 takes the spare width and so pushes Undo and Redo, in columns 6 and 7, to
    // the right edge.
    top->setColumnStretch(5, 1);
    column->addLayout(top);
    auto *middle = new QWidget;
    auto *rows = new QVBoxLayout(middle);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(gridAndMap(), 1);
    rows->addWidget(forms());
    rows->addWidget(NoteLabel);
    rows->addWidget(ProgressLabel);
    // Only the middle part scrolls; the top rows and the bottom buttons are in the outer layout
    // and stay in view.
    column->addWidget(ScrollingContent(middle, this), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(importBtn);
    buttons->addWidget(exportTableBtn);
    buttons->addWidget(exportResultBtn);
    buttons->addWidget(drawBtn);
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    column->addLayout(buttons);
    FitOnScreen(*this, MinimumSize);
}

QWidget *TDesignBox::gridAndMap()
{
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Grid, 1);
    auto *map = new QVBoxLayout;
    map->addWidget(Map, 1);
    map->addWidget(MapNote);
    map->addStretch();
    row->addLayout(map, 1);
    return content;
}

QWidget *TDesignBox::forms()
{
    auto *content = new QWidget(this);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    // The shortest form is placed first, from row 0, and what PlaceShortestRow returns tells
    // PlaceFormRows where to go on with the sum and the product.
    PlaceFormRows(*grid, PlaceShortestRow(*grid, 0, ShortestForm), {Sum, Product});
    grid->setColumnStretch(1, 1);
    return content;
}

// Enter in the variables field applies the field, which it does as it is
// typed: no button is pressed by Enter.
void TDesignBox::noDefaultButton()
{
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press one.
    // A button made after this loop has run needs the same treatment.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void TDesignBox::Open()
{
    // The exchange is false just once, so later calls leave the window where the user moved it.
    if (!std::exchange(placed_, true))
        PlaceOnScreen(*this, MinimumSize);
    show();
    raise();
    activateWindow();
}

void TDesignBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitOnScreen(*this, MinimumSize);
}

std::size_t TDesignBox::ChosenOutput() const
{
    // An empty list has the index -1, which becomes 0 here; a caller cannot tell that from the
    // first output being chosen.
    return std::size_t(std::max(0, OutputChoice->currentIndex()));
}

// A table is made only of a whole list of variables; what is wrong with a
// list being typed is said beside it. Values that cannot follow their rows
// are cleared only when the user agrees; otherwise the list stays.
void TDesignBox::VariablesEdited(const QString &text)
{
    const std::string variables = text.toStdString();
    const std::optional<std::string> fault = VariablesFault(variables);
    VariablesNote->setText(fault ? Latin1(*fault) : QString());
    // An unchanged list stops here as well, so typing back to the present variables makes no
    // change and no undo step.
    if (fault || variables == Model->Variables())
        return;
    // The question is asked only when merging rows differ. Going from abc to ab, minterms 6 (110)
    // and 7 (111) both become row 3 (11); if one holds 0 and the other 1, no single value can
    // follow.
    if (!Model->KeepsValues(variables)
        && !Dialogs::Current().AskYesNo(this, windowTitle(),
                                        QStringLiteral("The values do not follow their rows to the variables %1: rows that "
                                                       "become one differ. Clear every output's values?")
                                            .arg(text))) {
        VariablesEdit->setText(Latin1(Model->Variables()));
        return;
    }
    Model->SetVariables(variables);
}

// The outputs' names, the chosen one kept where it still is.
void TDesignBox::fillOutputs()
{
    // Clearing and refilling move the index several times, and each move would start a search
    // through restart. With the signals blocked, a new index set here starts none by itself.
    const QSignalBlocker quiet(OutputChoice);
    const int chosen = OutputChoice->currentIndex();
    OutputChoice->clear();
    for (const std::string &name : Model->OutputNames())
        OutputChoice->addItem(Latin1(name));
    // The choice is kept by position, not by name: with F1, F2 and F3 and index 2 chosen, removing
    // F3 gives clamp(2, 0, 1) = 1, which is F2. At least one output must exist, as std::clamp
    // needs its upper bound not to be below the lower.
    OutputChoice->setCurrentIndex(std::clamp(chosen, 0, OutputChoice->count() - 1));
    addBtn->setEnabled(!Model->Imported());
    removeBtn->setEnabled(!Model->Imported() && Model->OutputCount() > 1);
}

void TDesignBox::AddClick()
{
    Model->AddOutput();
    // Counts on the list having been filled again by the time AddOutput returns, so that its last
    // entry is the new output. The changed index then starts that output's search.
    OutputChoice->setCurrentIndex(OutputChoice->count() - 1);
}

// The dialog opens with the present name and stays open on a name
// refused, saying why.
void TDesignBox::RenameClick()
{
    const QString current = OutputChoice->currentText();
    const std::optional<QString> name =
        Dialogs::Current().AskCheckedText(this, QStringLiteral("Rename Output"), QStringLiteral("New name of ") + current + QLatin1Char(':'),
                                          current, [this](const QString &typed) { return RenameFault(typed); });
    // A cancelled dialog gives no name, and the same name is no change, so neither reaches the
    // model or adds an undo step.
    if (name && *name != current)
        Model->RenameOutput(ChosenOutput(), name->toStdString());
}

// Why NAME cannot be the chosen output's, or nothing; its own name stays.
QString TDesignBox::RenameFault(const QString &name) const
{
    // Tested first, because the search for duplicates below would find the output's own name, and
    // because a present name that breaks the pattern may still be kept.
    if (name == OutputChoice->currentText())
        return {};
    if (!GoodOutputName(name))
        return QStringLiteral("An output's name is 2 to 32 letters, digits or underscores.");
    const std::vector<std::string> names = Model->OutputNames();
    if (std::find(names.begin(), names.end(), name.toStdString()) != names.end())
        return QStringLiteral("An output named %1 exists already.").arg(name);
    return {};
}

void TDesignBox::RemoveClick()
{
    // The name is read before the removal, after which the list may show another output.
    const QString name = OutputChoice->currentText();
    const std::size_t before = Model->OutputCount();
    Model->RemoveOutput(ChosenOutput());
    // The count shows whether the model really removed the output. The note has to come after the
    // change, since DesignChanged clears the label on every change.
    if (Model->OutputCount() < before)
        showNote(QStringLiteral("Removed %1; Undo (Ctrl+Z) brings it back.").arg(name));
}

// Moving into an output's column shows that output.
void TDesignBox::CurrentCellChanged(const QModelIndex &current)
{
    // A column that belongs to no output leaves the choice alone. Moving up or down within one
    // column sets the same index, which sends no signal and starts no search.
    if (const std::optional<std::size_t> output = Model->OutputAt(current.column()))
        OutputChoice->setCurrentIndex(int(*output));
}

void TDesignBox::MapCellEdited(quint64 minterm, QChar key)
{
    const std::size_t output = ChosenOutput();
    // Space steps the cell 0, 1, X and back to 0. Any other key is cast straight to a Cell, whose
    // values are the characters themselves, so the map must send exactly '0', '1' or 'X'.
    if (key == QLatin1Char(' '))
        Model->CycleCell(output, minterm);
    else
        Model->SetCell(output, minterm, static_cast<Cell>(key.toLatin1()));
    // The grid follows to the same cell, with the minterm as its row number. This calls
    // CurrentCellChanged, which finds the output already chosen and so changes nothing.
    Grid->setCurrentIndex(Model->index(int(minterm), Model->OutputColumn(output)));
}

void TDesignBox::showNote(const QString &text)
{
    // The text stands until another note replaces it or DesignChanged clears it, so a note about a
    // change must be set after that change.
    NoteLabel->setText(text);
}
