// The program's entry point: the application object, then the three forms in
// their order, then the main form shown (which loads the command-line file
// once it stands on the screen) and the message loop until it closes.
#include "application.h"
#include "table_window/combination_box.h"
#include "mainunit.h"
#include "value_dialog.h"

#include <memory>

namespace {

// The specific-values dialog and the combinations window, created after the
// main form and hidden until their commands show them.
void CreateDialogs()
{
    SpecificBox = new TSpecificBox(ZorvaneBox);
    CombinationBox = new TCombinationBox(ZorvaneBox);
}

} // namespace

int main(int argc, char *argv[])
{
    TZorvaneApplication application(argc, argv);
    std::unique_ptr<TZorvaneBox> mainForm;
    try {
        mainForm = std::make_unique<TZorvaneBox>(application.arguments().value(1));
        ZorvaneBox = mainForm.get();
        CreateDialogs();
    } catch (const std::exception &error) {
        ShowException(nullptr, error);
        return 1;
    }
    mainForm->show();
    return application.exec();
}
