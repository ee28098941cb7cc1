// The Design window's search: every change of the table stops the search
// under way and starts again with the chosen output's sum of products, then
// its product of sums, then (for the export) the sum of products of every
// output together, then its shortest formula. The work touches only a copy of the design; what it
// found is shown on the window's thread, and only while it is the latest
// search. A change never waits for the search it stops: that one is joined
// later, once it has seen its stop flag and ended.
#include "design_window.h"

#include "design_map.h"
#include "design_model.h"
#include "simplify_window/form_label.h"
#include "table_window/solver_job.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <new>

namespace {

using Minimise::Form;

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// SEARCH on DESIGN, its failure put in words; Cancelled goes on.
std::string Failure(const Minimise::Design &design, const std::function<void()> &search)
{
    if (const std::optional<std::string> fault = Minimise::Validate(design))
        return *fault;
    try {
        search();
    } catch (const std::bad_alloc &) {
        return "Not enough memory to minimise the table.";
    } catch (const Minimise::Cancelled &) {
        throw; // no answer
    } catch (const std::exception &error) {
        return std::string("The table could not be minimised: ") + error.what();
    }
    return {};
}

} // namespace

void TDesignBox::TableChanged()
{
    fillOutputs();
    exportTableBtn->setEnabled(Model->VariableCount() > 0);
    drawBtn->setEnabled(Model->VariableCount() > 0);
    restart();
}

void TDesignBox::restart()
{
    retire();
    whole_.reset();
    wholeFailure_.clear();
    shortestStarted_ = false;
    sum_ = {};
    product_ = {};
    for (FormRow *row : {&ShortestForm.form, &Sum, &Product}) {
        row->Formula->SetMessage(QString());
        row->Verdict->clear();
        row->Count->clear();
        row->copyBtn->setEnabled(false);
        row->putBtn->setEnabled(false);
    }
    exportResultBtn->setEnabled(false);
    showMap();
    if (Model->VariableCount() == 0)
        return ProgressLabel->setText(QStringLiteral("Type the variables to make a table."));
    startSearch(Form::SumOfProducts);
}

// The chosen output's values, X where a row does not matter; no groups
// until its sum is found.
void TDesignBox::showMap()
{
    const int n = Model->VariableCount();
    const bool drawn = !Model->Imported() && n >= 1 && n <= KarnaughMaxVariables;
    Map->setVisible(drawn);
    MapNote->setVisible(!drawn && n > 0);
    MapNote->setText(QStringLiteral("A Karnaugh map is drawn for up to 6 variables."));
    std::uint64_t values = 0, dontCares = 0;
    if (drawn) {
        const std::vector<Cell> &rows = Model->Table().outputs.at(ChosenOutput()).rows;
        for (std::uint64_t m = 0; m < rows.size(); ++m) {
            const std::uint64_t bit = std::uint64_t{1} << KarnaughMinterm(m, n);
            values |= rows[m] == Cell::One ? bit : 0;
            dontCares |= rows[m] == Cell::DontCare ? bit : 0;
        }
    }
    Map->SetContent(drawn ? Model->Variables() : std::string(), values, dontCares);
}

// WORK on a worker thread, told WHAT it does; its progress and its answer
// are applied on the window's thread while it is the latest search.
void TDesignBox::launch(const QString &what, Work work)
{
    ProgressLabel->setText(what + QStringLiteral(": looking for the minimum..."));
    const std::uint64_t generation = ++generation_;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    job_ = std::make_unique<SolverJob>(this, [this, what, work = std::move(work), stop = stop_, generation](const Solve::Limits &) {
        Minimise::Options options;
        options.stop = stop.get();
        options.progress = [this, what, generation](const std::string &text) {
            QMetaObject::invokeMethod(this, [this, generation, text = what + QStringLiteral(": ") + Latin1(text)] {
                if (generation == generation_) ProgressLabel->setText(text);
            }, Qt::QueuedConnection);
        };
        return SolverJob::Apply([this, generation, apply = work(options)] {
            if (generation == generation_) apply();
        });
    });
}

// Tells the search under way to stop, without waiting for it; joins those
// told before that have ended.
void TDesignBox::retire()
{
    ++generation_;
    if (stop_)
        stop_->store(true);
    if (job_)
        stopping_.push_back(std::move(job_));
    std::erase_if(stopping_, [](const std::unique_ptr<SolverJob> &job) { return !job->Running(); });
}

void TDesignBox::stopAll()
{
    retire();
    stopping_.clear();
}

void TDesignBox::startSearch(Form form)
{
    const QString what = form == Form::SumOfProducts ? QStringLiteral("Sum of products") : QStringLiteral("Product of sums");
    const Minimise::Design design = Model->DesignOf(ChosenOutput());
    launch(what, [this, design, form](const Minimise::Options &options) -> std::function<void()> {
        Found found;
        found.failure = Failure(design, [&] {
            found.design = Minimise::MinimalDesign(design, form, options);
            found.cover = found.design.CoverOf(0);
            found.text = Minimise::Text(found.cover, design.variables);
        });
        return [this, form, found = std::move(found)] { showFound(form, found); };
    });
}

// With one output its sum is the minimum of them all; with several they
// share products, and are minimised together.
void TDesignBox::startWhole()
{
    if (Model->OutputCount() == 1) {
        if (sum_.failure.empty())
            whole_ = sum_.design;
        return startShortest();
    }
    const Minimise::Design design = Model->Design();
    launch(QStringLiteral("Every output together"), [this, design](const Minimise::Options &options) -> std::function<void()> {
        std::optional<Minimise::DesignCover> cover;
        const std::string failure = Failure(design, [&] { cover = Minimise::MinimalDesign(design, Form::SumOfProducts, options); });
        return [this, cover = std::move(cover), failure] {
            whole_ = cover;
            wholeFailure_ = failure;
            startShortest();
        };
    });
}

void TDesignBox::showFound(Form form, const Found &found)
{
    const bool sum = form == Form::SumOfProducts;
    (sum ? sum_ : product_) = found;
    ShowFormRow(sum ? Sum : Product, found.cover, found.text, found.failure);
    if (!sum)
        return startWhole();
    if (found.failure.empty() && !found.cover.constant)
        Map->SetGroups(found.cover.terms);
    startSearch(Form::ProductOfSums);
}

// The chosen output's shortest formula with the operators chosen now.
void TDesignBox::startShortest()
{
    shortestStarted_ = true;
    ClearShortestRow(ShortestForm);
    const Minimise::Design design = Model->DesignOf(ChosenOutput());
    const Shortest::Operators operators = ChosenOperators(ShortestForm);
    launch(QStringLiteral("Shortest formula"), [this, design, operators](const Minimise::Options &options) -> std::function<void()> {
        Shortest::Options shortest;
        shortest.operators = operators;
        shortest.stop = options.stop;
        shortest.progress = options.progress;
        Shortest::Result result;
        const std::string failure = Failure(design, [&] { result = Shortest::ShortestOfDesign(design, shortest); });
        return [this, result, failure] { showShortest(result, failure); };
    });
}

void TDesignBox::showShortest(const Shortest::Result &result, const std::string &failure)
{
    shortest_ = result;
    ShowShortestRow(ShortestForm, result, failure);
    finish();
}

// Once the forms are found, a change of the operators looks again for the
// shortest formula alone; before, the search takes them when it gets there.
void TDesignBox::OperatorsChanged()
{
    if (!shortestStarted_)
        return;
    retire();
    startShortest();
}

void TDesignBox::finish()
{
    job_.reset();
    ProgressLabel->setText(Latin1(wholeFailure_));
    exportResultBtn->setEnabled(whole_.has_value());
}

void TDesignBox::CopyClick(Form form)
{
    QGuiApplication::clipboard()->setText(Latin1((form == Form::SumOfProducts ? sum_ : product_).text));
}

void TDesignBox::PutClick(Form form)
{
    emit FormulaChosen((form == Form::SumOfProducts ? sum_ : product_).text);
}
