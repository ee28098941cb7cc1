#include "simplify_window.h"

#include "dialogs/dialogs.h"
#include "files/formula_file.h"
#include "form_label.h"
#include "karnaugh_map.h"
#include "readable_colour.h"
#include "dialogs/screen_fit.h"
#include "table/table_engine.h"
#include "table_window/solver_job.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

using Minimise::Form;

const char *const TooManyForMap = "A Karnaugh map is drawn for up to 6 variables.";
const char *const PngFilter = "PNG Images (*.png)|*.png|All Files (*.*)|*.*";
const char *const SvgFilter = "SVG Drawings (*.svg)|*.svg|All Files (*.*)|*.*";

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Product I of the sum as a link named I in its group's colour, made to
// read on BACKGROUND; the highlighted one bold on its group's fill.
QString ProductHtml(const QString &text, int index, bool highlighted, const QColor &background)
{
    const QColor colour = KarnaughGroupColour(index);
    const QColor ground = highlighted ? Over(colour, KarnaughFillAlpha, background) : background;
    QString style = QStringLiteral("color:%1; text-decoration:none").arg(ReadableOn(colour, ground).name());
    QString body = text.toHtmlEscaped();
    if (highlighted) {
        style += QStringLiteral("; background-color:%1").arg(ground.name());
        body = QStringLiteral("<b>") + body + QStringLiteral("</b>");
    }
    return QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(index).arg(style, body);
}

// Asks for the size of what it shows, so that the window can be as large as
// its forms and map (up to the screen's size).
class TFittingScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int width = content->sizeHint().width();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        const int frame = 2 * frameWidth();
        return QSize(width + frame, height + frame);
    }
};

} // namespace

TSimplifyBox::TSimplifyBox(std::shared_ptr<const TableEngine> Table, std::string IgnoredNote, QWidget *parent)
    : QDialog(parent), table_(std::move(Table)), ignoredNote_(std::move(IgnoredNote))
{
    setWindowTitle(QStringLiteral("Simplify Formula"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createForms();
    createProgress();
    createMap();
    createButtons();
    placeControls();
    startSearch(Form::SumOfProducts);
}

TSimplifyBox::~TSimplifyBox() = default;

// Each button's access key differs from every other in the window.
void TSimplifyBox::createForms()
{
    ShortestForm = MakeShortestRow(this);
    connect(ShortestForm.form.copyBtn, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(Latin1(shortest_.text));
    });
    connect(ShortestForm.form.putBtn, &QPushButton::clicked, this, [this] {
        chosen_ = shortest_.text;
        accept();
    });
    connect(ShortestForm.Operators, &QComboBox::currentIndexChanged, this, &TSimplifyBox::OperatorsChanged);
    const FormRows rows = MakeFormRows(this);
    Sum = rows.sum;
    Product = rows.product;
    connect(Sum.copyBtn, &QPushButton::clicked, this, [this] { CopyClick(Form::SumOfProducts); });
    connect(Sum.putBtn, &QPushButton::clicked, this, [this] { PutClick(Form::SumOfProducts); });
    connect(Product.copyBtn, &QPushButton::clicked, this, [this] { CopyClick(Form::ProductOfSums); });
    connect(Product.putBtn, &QPushButton::clicked, this, [this] { PutClick(Form::ProductOfSums); });
    connect(Sum.Formula, &QLabel::linkHovered, this, &TSimplifyBox::ProductHovered);
    IgnoredLabel = NamedLabel(QStringLiteral("IgnoredLabel"), this);
    IgnoredLabel->setWordWrap(true);
    IgnoredLabel->setTextFormat(Qt::PlainText);
    IgnoredLabel->setText(Dialogs::DisplayText(Latin1(ignoredNote_)));
    IgnoredLabel->setVisible(!ignoredNote_.empty());
}

void TSimplifyBox::createProgress()
{
    ProgressLabel = NamedLabel(QStringLiteral("ProgressLabel"), this);
    ProgressLabel->setWordWrap(true);
    cancelBtn = WindowButton(QStringLiteral("C&ancel"), QStringLiteral("cancelBtn"), this);
    connect(cancelBtn, &QPushButton::clicked, this, &TSimplifyBox::CancelBtnClick);
}

// The map over the table's values, drawn at once; its groups follow the sum.
void TSimplifyBox::createMap()
{
    Map = new TKarnaughMap(this);
    Map->setObjectName(QStringLiteral("Map"));
    Map->setAccessibleName(QStringLiteral("Karnaugh map"));
    MapNote = NamedLabel(QStringLiteral("MapNote"), this);
    connect(Map, &TKarnaughMap::GroupHovered, this, &TSimplifyBox::GroupHovered);
    if (table_->VariableCount() > KarnaughMaxVariables) {
        Map->hide();
        MapNote->setText(QLatin1String(TooManyForMap));
        return;
    }
    MapNote->hide();
    std::uint64_t values = 0;
    table_->Compute(0, table_->RowCount(), &values);
    Map->SetContent(table_->VariableList(), values);
}

void TSimplifyBox::createButtons()
{
    pngBtn = WindowButton(QStringLiteral("Save as P&NG..."), QStringLiteral("pngBtn"), this);
    svgBtn = WindowButton(QStringLiteral("Save as S&VG..."), QStringLiteral("svgBtn"), this);
    drawBtn = WindowButton(QStringLiteral("&Draw Circuit..."), QStringLiteral("drawBtn"), this);
    drawBtn->setAccessibleName(QStringLiteral("Draw the formula's circuit"));
    connect(drawBtn, &QPushButton::clicked, this, [this] { done(DrawCircuit); });
    closeBtn = WindowButton(QStringLiteral("C&lose"), QStringLiteral("closeBtn"), this);
    closeBtn->setDefault(true); // Enter closes; it never opens a file dialog
    closeBtn->setFocus();
    pngBtn->setAccessibleName(QStringLiteral("Save the Karnaugh map as PNG"));
    svgBtn->setAccessibleName(QStringLiteral("Save the Karnaugh map as SVG"));
    pngBtn->setEnabled(!Map->isHidden());
    svgBtn->setEnabled(!Map->isHidden());
    connect(pngBtn, &QPushButton::clicked, this, [this] { SaveMapClick(false); });
    connect(svgBtn, &QPushButton::clicked, this, [this] { SaveMapClick(true); });
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The note of an unread rest at the top; the forms with their verdicts and
// buttons and the map, scrolling; the progress line and the map's and the
// window's buttons along the bottom.
void TSimplifyBox::placeControls()
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(IgnoredLabel);
    Scroll = new TFittingScroll(this);
    Scroll->setObjectName(QStringLiteral("Scroll"));
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidget(formsAndMap());
    column->addWidget(Scroll, 1);
    auto *progress = new QHBoxLayout;
    progress->addWidget(ProgressLabel, 1);
    progress->addWidget(cancelBtn);
    column->addLayout(progress);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pngBtn);
    buttons->addWidget(svgBtn);
    buttons->addWidget(drawBtn);
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    column->addLayout(buttons);
    fitToScreen();
}

QWidget *TSimplifyBox::formsAndMap()
{
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    const int line = PlaceFormRows(*grid, PlaceShortestRow(*grid, 0, ShortestForm), {Sum, Product});
    grid->addWidget(Map, line, 0, 1, 4);
    grid->addWidget(MapNote, line + 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(line, 1);
    return content;
}

// As large as the forms and the map ask, at least 520 pixels wide, growing
// only once shown, and never past the screen's available area; moved into it.
void TSimplifyBox::fitToScreen()
{
    Scroll->updateGeometry(); // its hint follows the forms
    FitOnScreen(*this, QSize(520, 0));
}

int TSimplifyBox::ShowModal()
{
    PlaceOnScreen(*this, QSize(520, 0));
    return exec();
}

void TSimplifyBox::done(int result)
{
    job_.reset();
    QDialog::done(result);
}

// The work touches only the table; what it found is shown on the window's
// thread, and only while the job (and so the window) lives. The sum comes
// first, then the product.
void TSimplifyBox::startSearch(Form form)
{
    const QString what = form == Form::SumOfProducts ? QStringLiteral("Sum of products") : QStringLiteral("Product of sums");
    ProgressLabel->setText(what + QStringLiteral(": looking for the minimum..."));
    auto table = table_;
    job_ = std::make_unique<SolverJob>(this, [this, table, form, what](const Solve::Limits &limits) -> SolverJob::Apply {
        Minimise::Options options;
        options.stop = limits.stop;
        // Posted to the window, which drops what comes after its job.
        options.progress = [this, what](const std::string &text) {
            QMetaObject::invokeMethod(this, [this, text = SearchProgressText(what, text)] { showProgress(text); },
                                      Qt::QueuedConnection);
        };
        Found found;
        try {
            found.cover = Minimise::Minimal(*table, form, options);
            found.text = Minimise::Text(found.cover, table->VariableList());
            if (form == Form::SumOfProducts && !found.cover.constant)
                for (const Minimise::Term &term : found.cover.terms)
                    found.termTexts.push_back(Minimise::Text({form, {term}, {}, true}, table->VariableList()));
        } catch (const Minimise::TooLarge &) {
            found.failure = "The formula is too large to simplify.";
        } catch (const std::bad_alloc &) {
            found.failure = "Not enough memory to simplify the formula.";
        } catch (const Minimise::Cancelled &) {
            throw; // no answer
        } catch (const std::exception &error) {
            found.failure = std::string("The formula could not be simplified: ") + error.what();
        }
        return [this, form, found = std::move(found)] { showFound(form, found); };
    });
}

// The shortest formula with the operators chosen now, the covers found
// handed over; a new choice starts it again.
void TSimplifyBox::startShortest()
{
    ClearShortestRow(ShortestForm);
    cancelBtn->setEnabled(true);
    ProgressLabel->setText(QStringLiteral("Shortest formula: looking for it..."));
    auto table = table_;
    Shortest::Options base;
    base.operators = ChosenOperators(ShortestForm);
    auto sum = std::make_shared<const Found>(sum_), product = std::make_shared<const Found>(product_);
    job_ = std::make_unique<SolverJob>(this, [this, table, base, sum, product](const Solve::Limits &limits) -> SolverJob::Apply {
        Shortest::Options options = base;
        options.stop = limits.stop;
        options.sum = sum->failure.empty() ? &sum->cover : nullptr;
        options.product = product->failure.empty() ? &product->cover : nullptr;
        Shortest::Result result;
        std::string failure;
        try {
            result = Shortest::Shortest(*table, options);
        } catch (const Minimise::Cancelled &) {
            throw; // no answer
        } catch (const std::exception &error) {
            failure = std::string("No shortest formula: ") + error.what();
        }
        return [this, result, failure] { showShortest(result, failure); };
    });
}

void TSimplifyBox::showShortest(const Shortest::Result &result, const std::string &failure)
{
    shortest_ = result;
    ShowShortestRow(ShortestForm, result, failure);
    fitToScreen();
    finish(QString());
}

// The sum and product stay; the shortest is searched again (or, while they
// are searched, with the new choice once they are found).
void TSimplifyBox::OperatorsChanged()
{
    if (formsFound_)
        startShortest();
}

void TSimplifyBox::showProgress(const QString &text)
{
    if (job_ && job_->Running())
        ProgressLabel->setText(text);
}

void TSimplifyBox::showFound(Form form, const Found &found)
{
    (form == Form::SumOfProducts ? sum_ : product_) = found;
    ShowFormRow(form == Form::SumOfProducts ? Sum : Product, found.cover, found.text, found.failure);
    if (form == Form::ProductOfSums) {
        fitToScreen();
        formsFound_ = true;
        return startShortest();
    }
    Map->SetGroups(found.cover.terms);
    showSumFormula();
    fitToScreen();
    startSearch(Form::ProductOfSums);
}

// With a map, each product is a link that marks its group; the highlighted
// one stands out. (Without, the sum stays as ShowFormRow shows it.)
void TSimplifyBox::showSumFormula()
{
    if (Map->isHidden() || sum_.termTexts.empty())
        return;
    const QColor background = Sum.Formula->palette().color(Sum.Formula->backgroundRole());
    std::vector<TFormLabel::Term> terms;
    for (std::size_t i = 0; i < sum_.termTexts.size(); ++i) {
        const QString text = Latin1(sum_.termTexts[i]);
        const QString bar = i + 1 < sum_.termTexts.size() ? QStringLiteral("|") : QString();
        terms.push_back({text + bar, ProductHtml(text, int(i), int(i) == Map->Highlighted(), background) + bar});
    }
    Sum.Formula->SetTerms(std::move(terms));
}

void TSimplifyBox::finish(const QString &progress)
{
    job_.reset();
    ProgressLabel->setText(progress);
    cancelBtn->setEnabled(false);
}

void TSimplifyBox::CancelBtnClick()
{
    finish(QStringLiteral("Cancelled."));
}

void TSimplifyBox::CopyClick(Form form)
{
    QGuiApplication::clipboard()->setText(Latin1((form == Form::SumOfProducts ? sum_ : product_).text));
}

void TSimplifyBox::PutClick(Form form)
{
    chosen_ = (form == Form::SumOfProducts ? sum_ : product_).text;
    accept();
}

// The map as on the screen, without the mark of a hovered group.
void TSimplifyBox::SaveMapClick(bool svg)
{
    const Dialogs::FileDialog dialog{QStringLiteral("Save Karnaugh map to..."),
                                     QLatin1String(svg ? SvgFilter : PngFilter),
                                     svg ? QStringLiteral("svg") : QStringLiteral("png")};
    const QString path = Dialogs::Current().SaveFileName(this, dialog);
    if (path.isEmpty())
        return;
    KarnaughContent content = Map->Content();
    content.highlighted = -1;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && svg) {
        const QByteArray bytes = KarnaughSvg(Map->size(), content, QStringLiteral("Karnaugh map"));
        written = !bytes.isEmpty() && file.write(bytes) == bytes.size();
    } else if (written) {
        written = KarnaughImage(Map->size(), content).save(&file, "PNG");
    }
    if (!written || !file.commit())
        Dialogs::Current().Message(this, Dialogs::Icon::Error, QStringLiteral("Error"),
                                   QLatin1String(CannotWriteMessage) + path);
}

void TSimplifyBox::ProductHovered(const QString &link)
{
    const int group = link.isEmpty() ? -1 : link.toInt();
    if (group == Map->Highlighted())
        return;
    Map->SetHighlighted(group);
    showSumFormula();
}

void TSimplifyBox::GroupHovered(int)
{
    showSumFormula();
}
