// The TavoroTV executable: creates the application object and hands over to App.
#include "app/app_entry.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // Qt's own message for a missing display suggests reinstalling; say what is missing.
    if (!tavoro::graphicalSessionAvailable())
        return 1;
    tavoro::prepareProcess();
    QGuiApplication app(argc, argv);
    // Closing the last window ends the process.
    app.setQuitOnLastWindowClosed(true);
    return tavoro::appMain(app);
}
