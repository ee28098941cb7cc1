/*
 * Draws a circuit from a formula or from a design, whichever was opened last. Opening one clears
 * the other and calls restart, as does a change of any choice. That copies the source and choices
 * into a Work, from which the worker builds a Result holding texts, SVG and netlist. The result is
 * then shown on the window's thread, and its netlist is kept for export.
 */
#include "circuit_window.h"

#include "picture_view/picture_export.h"
#include "picture_view/picture_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <new>
#include <utility>

namespace {

using Circuit::Form;
using Circuit::GateSet;

// The size the window asks for at least, where the screen has room.
const QSize MinimumSize(720, 520);

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QComboBox *Choice(const QString &name, const QString &accessible, const QStringList &items, QWidget *parent)
{
    auto *choice = new QComboBox(parent);
    choice->setObjectName(name);
    choice->setAccessibleName(accessible);
    choice->addItems(items);
    return choice;
}

// Outputs F and G over variables AB give "Design: F, G over AB".
QString DesignText(const Minimise::Design &design)
{
    QStringList names;
    for (const Minimise::OutputSpec &output : design.outputs)
        names << Latin1(output.name);
    return QStringLiteral("Design: %1 over %2").arg(names.join(QStringLiteral(", ")), Latin1(design.variables));
}

// What the worker builds and draws.
struct Work {
    // Used only when design is not set.
    std::string formula;
    std::optional<Minimise::Design> design;
    Form form;
    GateSet gates;
    // 0 for no limit, otherwise 2 to 8.
    int fanIn;
    // Affects the drawing alone; the netlist is built without it.
    Circuit::Symbols symbols;
    // The caption of the chosen form, taken along because the worker must not read the combo box.
    QString formName;
};

} // namespace

TCircuitBox::TCircuitBox(QWidget *parent) : TPictureWindow(QStringLiteral("Draw Circuit"), MinimumSize, parent)
{
    createChoices();
    createPicture();
    placeControls();
}

TCircuitBox::~TCircuitBox() = default;

// The form (written is left out for a design), the gate set, the fan-in
// and the symbols; each change draws the circuit again.
void TCircuitBox::createChoices()
{
    SourceLabel = new QLabel(this);
    SourceLabel->setObjectName(QStringLiteral("SourceLabel"));
    // Automatic detection could take a source text containing markup characters for rich text.
    SourceLabel->setTextFormat(Qt::PlainText);
    SourceLabel->setWordWrap(true);
    // The index is cast straight to Form, so the items must keep the order of its values.
    FormChoice = Choice(QStringLiteral("FormChoice"), QStringLiteral("Form"),
                        {QStringLiteral("Written"), QStringLiteral("Sum of products"), QStringLiteral("Product of sums"),
                         QStringLiteral("Shortest")},
                        this);
    // Cast to GateSet in the same way, so this order matters too.
    GatesChoice = Choice(QStringLiteral("GatesChoice"), QStringLiteral("Gates"),
                         {QStringLiteral("AND, OR, NOT"), QStringLiteral("NAND only"), QStringLiteral("NOR only")}, this);
    QStringList fanIns{QStringLiteral("No limit")};
    // Fan-in k lands at index k - 1, since "No limit" holds index 0; restart reverses this.
    for (int k = 2; k <= 8; ++k)
        fanIns << QString::number(k);
    FanInChoice = Choice(QStringLiteral("FanInChoice"), QStringLiteral("Largest fan-in"), fanIns, this);
    SymbolsChoice = Choice(QStringLiteral("SymbolsChoice"), QStringLiteral("Symbols"),
                           {QStringLiteral("ANSI (shapes)"), QStringLiteral("IEC (rectangles)")}, this);
    // Set before the signals are connected, so that it does not start a build.
    FormChoice->setCurrentIndex(int(Form::SumOfProducts));
    for (QComboBox *choice : {FormChoice, GatesChoice, FanInChoice, SymbolsChoice})
        connect(choice, &QComboBox::currentIndexChanged, this, &TCircuitBox::restart);
}

void TCircuitBox::createPicture()
{
    View->setAccessibleName(QStringLiteral("Circuit"));
    exportBtn->setAccessibleName(QStringLiteral("Export the circuit as SVG, PNG, TikZ or Verilog"));
    SummaryLabel = PlainLabel(QStringLiteral("SummaryLabel"), this);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SummaryLabel->setWordWrap(true);
}

// The source and the choices along the top; the picture; the summary and
// the progress under it; the buttons along the bottom.
void TCircuitBox::placeControls()
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(SourceLabel);
    // Two choices a row, so that the window fits a narrow screen.
    auto *choices = new QGridLayout;
    int place = 0;
    // Fills the grid row by row, each choice taking a label column and a box column: place 3 goes
    // to row 1, columns 2 and 3.
    const auto add = [this, choices, &place](const QString &caption, QComboBox *choice) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(choice);
        choices->addWidget(label, place / 2, place % 2 * 2);
        choices->addWidget(choice, place / 2, place % 2 * 2 + 1);
        ++place;
    };
    add(QStringLiteral("&Form:"), FormChoice);
    add(QStringLiteral("&Gates:"), GatesChoice);
    add(QStringLiteral("Fan-&in:"), FanInChoice);
    add(QStringLiteral("&Symbols:"), SymbolsChoice);
    // The empty column 4 takes the spare width and pushes the zoom label to the right edge.
    choices->setColumnStretch(4, 1);
    choices->addWidget(ZoomLabel, 1, 5, Qt::AlignRight);
    column->addLayout(choices);
    column->addWidget(View, 1);
    column->addWidget(SummaryLabel);
    column->addWidget(ProgressLabel);
    column->addLayout(ButtonRow());
}

void TCircuitBox::OpenFormula(const std::string &formula, Form form)
{
    formula_ = formula;
    design_.reset();
    SourceLabel->setText(QStringLiteral("Formula: ") + Latin1(formula));
    // Setting the index would otherwise call restart by itself, on top of the call below.
    const QSignalBlocker quiet(FormChoice);
    // Qt's standard item model keeps an item's flags under this role; an invalid value brings back
    // the default flags.
    FormChoice->setItemData(int(Form::Written), QVariant(), Qt::UserRole - 1); // enabled again
    FormChoice->setCurrentIndex(int(form));
    Present();
    restart();
}

void TCircuitBox::OpenDesign(const Minimise::Design &design)
{
    formula_.clear();
    design_ = design;
    SourceLabel->setText(DesignText(design));
    const QSignalBlocker quiet(FormChoice);
    // Flags of 0 leave the item neither enabled nor selectable, but do not move the current index
    // away from it.
    FormChoice->setItemData(int(Form::Written), 0, Qt::UserRole - 1); // a design has no formula
    if (FormChoice->currentIndex() == int(Form::Written))
        FormChoice->setCurrentIndex(int(Form::SumOfProducts));
    Present();
    restart();
}

Circuit::Symbols TCircuitBox::ChosenSymbols() const
{
    return SymbolsChoice->currentIndex() == 1 ? Circuit::Symbols::Iec : Circuit::Symbols::Ansi;
}

// The work touches only its copy of the source; what it made is shown on
// the window's thread while its job lives.
void TCircuitBox::restart()
{
    Start();
    // Before anything has been opened, a changed choice has nothing to draw.
    if (formula_.empty() && !design_)
        return;
    // Dropped at once, so that a circuit made with the earlier choices cannot be exported while
    // the new one is built.
    netlist_.reset();
    EnableExport(false);
    ProgressLabel->setText(QStringLiteral("Building the circuit..."));
    // The combo boxes are read here, on the window's thread. The fan-in index 0 stays 0, while 1
    // becomes 2 and 7 becomes 8.
    auto work = std::make_shared<const Work>(Work{formula_, design_, Form(FormChoice->currentIndex()),
                                                  GateSet(GatesChoice->currentIndex()),
                                                  FanInChoice->currentIndex() == 0 ? 0 : FanInChoice->currentIndex() + 1,
                                                  ChosenSymbols(), FormChoice->currentText()});
    Start([this, work](const Solve::Limits &limits) -> SolverJob::Apply {
        Circuit::Options options;
        options.form = work->form;
        options.gates = work->gates;
        options.fanIn = work->fanIn;
        options.stop = limits.stop;
        // The text comes from the worker, so it is queued to the window's thread, where labels may
        // be changed.
        options.progress = [this](const std::string &text) {
            QMetaObject::invokeMethod(this, [this, text = Latin1(text)] {
                // Asked on delivery, because a queued text can arrive after the job has ended and
                // would overwrite the final status.
                if (Working()) ProgressLabel->setText(QStringLiteral("Building the circuit: ") + text);
            }, Qt::QueuedConnection);
        };
        Result result;
        try {
            Circuit::Built built = work->design ? Circuit::FromDesign(*work->design, options)
                                                : Circuit::FromFormula(work->formula, options);
            // Summarised before the netlist is moved out of built.
            result.summary = Utf8(Circuit::SummaryText(Circuit::Summarise(built.netlist)));
            result.status = built.label.empty() ? QString() : work->formName + QStringLiteral(": ") + Latin1(built.label);
            // Stored before drawing: if Svg throws, the result still carries the netlist and
            // summary along with the refusal.
            result.netlist = std::move(built.netlist);
            result.svg = Utf8(Circuit::Svg(*result.netlist, work->symbols));
        } catch (const Circuit::TooLargeToDraw &error) {
            result.refusal = QStringLiteral("Not drawn: ") + Utf8(error.what()) + QLatin1Char('.');
        } catch (const Circuit::Refused &error) {
            result.refusal = QStringLiteral("No circuit: ") + Utf8(error.what()) + QLatin1Char('.');
        } catch (const std::bad_alloc &) {
            result.refusal = QStringLiteral("Not enough memory to build the circuit.");
        } catch (const Minimise::Cancelled &) {
            // Caught ahead of the general handler below, which could otherwise report a cancelled
            // build as a failure.
            throw; // no answer
        } catch (const std::exception &error) {
            result.refusal = QStringLiteral("The circuit could not be built: ") + Utf8(error.what());
        }
        return [this, result = std::move(result)] { showResult(result); };
    });
}

// Shows the picture or, in its place, the refusal. Drawn is emitted in both cases, once the labels
// and the export button are set.
void TCircuitBox::showResult(const Result &result)
{
    Start();
    netlist_ = result.netlist;
    if (result.refusal.isEmpty())
        View->SetSvg(result.svg.toUtf8());
    else
        View->ShowMessage(result.refusal);
    SummaryLabel->setText(result.summary);
    ProgressLabel->setText(result.status);
    // Depends on the netlist and not on the picture, so a circuit that was refused only at drawing
    // can still be exported.
    EnableExport(netlist_.has_value());
    emit Drawn();
}

// The picture's types where it is drawn; TikZ and Verilog of the circuit.
void TCircuitBox::ExportClick()
{
    if (!netlist_)
        return;
    std::vector<PictureType> types;
    if (View->HasPicture()) {
        types.push_back(SvgType(*View));
        types.push_back(PngType(*View));
        // The writers capture copies, so they do not depend on netlist_, which restart clears.
        const Circuit::Netlist netlist = *netlist_;
        const Circuit::Symbols symbols = ChosenSymbols();
        types.push_back({QStringLiteral("TikZ Pictures"), QStringLiteral("tex"), [netlist, symbols] {
                             return QByteArray::fromStdString(Circuit::Tikz(netlist, symbols));
                         }});
    }
    // Verilog needs no picture, so it is offered whenever there is a netlist.
    const Circuit::Netlist netlist = *netlist_;
    types.push_back({QStringLiteral("Verilog Netlists"), QStringLiteral("v"),
                     [netlist] { return QByteArray::fromStdString(Circuit::Verilog(netlist)); }});
    // The list is never empty here; with no picture Verilog comes first and the suggested name is
    // "circuit.v".
    ExportPicture(this, QStringLiteral("Export circuit to..."), QStringLiteral("circuit.") + types.front().suffix, types);
}
