/*
 * Collects the options of a decision diagram call one at a time into a BddRequest, then builds the
 * diagram and renders it to text. The caller takes the options first, gives up at a nonempty usage
 * message, and then makes one call that leaves the output in text and a one-line summary on err. A
 * refused or cancelled build is caught here and comes back as an exit code.
 */
#include "bdd_command.h"

#include "formula/grouped.h"
#include "long_work.h"
#include "print.h"

namespace {


// "7 nodes, order abc" and what is known of the order.
std::string Summary(const Diagram::Diagram &diagram, Diagram::OrderKind kind)
{
    std::string line = GroupedCount(diagram.NodeCount()) + (diagram.NodeCount() == 1 ? " node" : " nodes");
    if (!diagram.order.empty()) line += ", order " + diagram.order;
    // Only Best tells whether the order is proven: orderExact chooses between the two endings.
    // Given adds nothing, and Sift gets the short note below.
    if (kind == Diagram::OrderKind::Best)
        line += diagram.orderExact ? ": the fewest nodes of any order"
                                   : ": sifted, not proven the fewest (the best order is exact up to "
                                         + std::to_string(Diagram::BestExactVariables) + " variables)";
    if (kind == Diagram::OrderKind::Sift) line += " (sifted)";
    return line;
}

} // namespace

bool TakeBddOption(const std::vector<std::string> &args, std::size_t &i, BddRequest &request, std::string &usage)
{
    // Refers to the option's own element, so it still names the option after ++i has moved on to
    // the value.
    const std::string &a = args[i];
    const bool valued = a == "--order" || a == "--format";
    if (!valued && a != "--best" && a != "--sift" && a != "--no-zero") return false;
    if (valued && i + 1 >= args.size()) {
        usage = a + (a == "--order" ? " needs the variables in their order" : " needs a format");
        return true;
    }
    if (a == "--format") {
        const std::string &format = args[++i];
        if (request.formatGiven) usage = "--format given twice";
        else if (format != "svg" && format != "dot") usage = "unknown format for bdd: " + format + " (svg or dot)";
        request.formatGiven = true;
        request.dot = format == "dot";
    } else if (a == "--no-zero") {
        if (request.options.noZero) usage = "--no-zero given twice";
        request.options.noZero = true;
    } else {
        // The three options share one flag, so --best after --sift is refused, and so is --best
        // twice.
        if (request.orderGiven) usage = "one of --order, --best and --sift";
        request.orderGiven = true;
        request.options.order = a == "--order" ? Diagram::OrderKind::Given
                                : a == "--best" ? Diagram::OrderKind::Best
                                                : Diagram::OrderKind::Sift;
        if (a == "--order") request.options.given = args[++i];
    }
    return true;
}

int BddCommand(const std::string &formula, const BddRequest &request, std::string &text, std::FILE *err)
{
    LongWork work(err);
    Diagram::Options options = request.options;
    options.stop = work.Stop();
    try {
        const Diagram::Diagram diagram = Diagram::Build(formula, options);
        Print(err, "zorvane-cli: " + Summary(diagram, options.order));
        // DOT is chosen before the size test, so MaxDrawnNodes limits the SVG only. The summary is
        // already out, so a refused drawing still tells its order.
        if (request.dot) {
            text = Diagram::Dot(diagram, options.noZero);
        } else if (diagram.NodeCount() > Diagram::MaxDrawnNodes) {
            PrintError(err, "The diagram has " + GroupedCount(diagram.NodeCount()) + " nodes; at most "
                                + GroupedCount(Diagram::MaxDrawnNodes) + " are drawn (--format dot writes it at any size)");
            return 1;
        } else {
            text = Diagram::Lay(diagram, options.noZero).svg;
        }
    } catch (const Diagram::Refused &e) {
        PrintError(err, e.what());
        return 1;
    } catch (const Diagram::Cancelled &) {
        PrintError(err, InterruptedMessage);
        return InterruptedExitCode;
    }
    return 0;
}
