// velto-host: the ERP shell stand-in. Opens the database as the signed-on user, parks its
// connection parameters for the plug-in, loads the plug-in and opens its report window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <memory>

#include "db/database.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "host_args.h"
#include "host_window.h"
#include "plugin_loader.h"
#include "session_parking.h"
#include "velto_engine.h"

namespace {

// Any QT_QPA_PLATFORM value counts as a display (offscreen, for example); otherwise an X11 DISPLAY
// or a WAYLAND_DISPLAY must be set.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// Prints the message after the program's name and returns the exit code for main to pass back: 1
// by default, 2 for usage errors.
int fail(const QString& message, int code = 1)
{
    std::fprintf(stderr, "velto-host: %s\n", message.toLocal8Bit().constData());
    return code;
}

// The demo database in the user's data folder, created with velto-db on first use.
QString demoDatabase(QString* error)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    const QString file = folder + "/demo.db";
    // An existing file is used as it is; only a missing one makes velto-db run.
    if (QFileInfo::exists(file)) return file;
    const QString tool = QCoreApplication::applicationDirPath() + "/velto-db";
    std::fprintf(stderr, "velto-host: creating the demo database %s\n",
                 file.toLocal8Bit().constData());
    QProcess p;
    // Forwarded channels let velto-db's own output reach the host's terminal.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(tool, {"demo", file});
    // waitForFinished(-1) waits with no time limit; a failed start, a crash or a nonzero exit code
    // all yield an empty path and a message.
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        *error = QString("could not create the demo database with %1").arg(tool);
        return {};
    }
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    // "velto-host batch ...": the report without a person or a display.
    const bool batch = argc > 1 && std::strcmp(argv[1], "batch") == 0;
    // Set before QApplication is built, since the platform is chosen at construction.
    if (batch) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!batch && !hasDisplay()) {
        return fail("no display found. Run it under a virtual display, for example:\n"
                    "  xvfb-run -a bash scripts/run.sh\n"
                    "or with an X server set in DISPLAY.",
                    2);
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("velto");
    QCoreApplication::setApplicationName("velto-host");

    QCommandLineParser cli;
    cli.setApplicationDescription("ERP shell: opens the receivables report window of the plug-in.");
    cli.addHelpOption();
    cli.addOption({"db", "Database file (default: the demo database, created on first use).", "file"});
    cli.addOption({"user", "Signed-on database user.", "name", "VELTO"});
    cli.addOption({"language", "1 Portuguese, 2 Spanish, 3 English.", "n", "1"});
    cli.addOption({"company", "Default company code.", "n", "1"});
    cli.addOption({"plugin", "Path of the plug-in library.", "path"});
    cli.addOption({"modeless", "Show the report window modelessly."});
    // Batch mode only.
    cli.addOption({"set", "batch: put a value into a panel control (Control=value), in order.",
                   "Control=value"});
    cli.addOption({"pdf", "batch: print the report to this PDF file.", "file"});
    cli.addOption({"xlsx", "batch: write the report's rows to this xlsx workbook.", "file"});
    cli.addOption({"csv", "batch: write the report's rows to this CSV file.", "file"});
    cli.addOption({"window-png", "batch: save a picture of the window before printing.", "file"});
    QStringList args = app.arguments();
    // Drops the word "batch" so the parser does not see it as a positional argument, which would
    // be rejected below.
    if (batch) args.removeAt(1);
    if (!cli.parse(args)) return fail(cli.errorText(), 2);
    if (cli.isSet("help")) cli.showHelp(0);
    if (!cli.positionalArguments().isEmpty())
        return fail(QString("unexpected argument: %1 (did you mean \"velto-host batch\"?)")
                        .arg(cli.positionalArguments().first()),
                    2);
    // Batch-only options are refused in interactive mode and --modeless in batch, all as usage
    // errors with code 2.
    if (!batch) {
        for (const char* only : {"set", "pdf", "xlsx", "csv", "window-png"})
            if (cli.isSet(only))
                return fail(QString("--%1 is an option of \"velto-host batch\"").arg(only), 2);
    } else if (cli.isSet("modeless")) {
        return fail("--modeless has no meaning in batch mode", 2);
    }
    // An error of the batch run is exit code 4; the interactive host keeps 1.
    const int errorCode = batch ? 4 : 1;
    // Runs before anything is opened, so a bad language, company or user never touches the
    // database.
    if (const QString bad = checkHostArguments(cli.value("language"), cli.value("company"), cli.value("user"));
        !bad.isEmpty())
        return fail(bad, 2);

    QString error;
    QString dbFile = cli.value("db");
    if (dbFile.isEmpty()) {
        dbFile = demoDatabase(&error);
        if (dbFile.isEmpty()) return fail(error, errorCode);
    } else if (!dbFile.startsWith("postgresql://") && !dbFile.startsWith("postgres://") &&
               !QFileInfo(dbFile).isFile()) {  // a server database is named by its URL
        // A missing file is a usage error (2) in batch, but keeps code 1 interactively.
        return fail(QString("database file not found: %1").arg(dbFile), batch ? 2 : 1);
    }
    // Database user names are upper case, as the server keeps them.
    const QString user = cli.value("user").toUpper();

    velto_db_handle* handle =
        velto_db_open(dbFile.toLocal8Bit().constData(), user.toUtf8().constData());
    if (!handle) return fail(QString::fromUtf8(velto_db_last_error()), errorCode);

    bool companyOk = false;
    // checkHostArguments already required plain digits, so this reads the same text as the number
    // passed to SET_EMPRESA.
    const double company = cli.value("company").trimmed().toDouble(&companyOk);
    if (!companyOk) {
        velto_db_close(handle);
        return fail(QString("--company must be a company code: %1").arg(cli.value("company")), 2);
    }
    // The session is signed on before the parameters are parked and the plug-in loaded, so both
    // see a connection with its company set.
    if (!signOnSession(handle, company, &error)) {
        velto_db_close(handle);
        return fail(error, errorCode);
    }

    // parkConnectionParameters stores each pair under "*BDE*" plus the key, numbered in this
    // order.
    const std::vector<std::pair<std::string, std::string>> params = {
        {"DATABASE NAME", dbFile.toStdString()},
        {"USER NAME", user.toStdString()},
        {"LANGUAGE", cli.value("language").toStdString()},
        {"DEFAULT COMPANY", cli.value("company").toStdString()},
    };
    if (!parkConnectionParameters(handle, params, &error)) {
        velto_db_close(handle);
        return fail(error, errorCode);
    }

    // Without --plugin, the library is looked for next to the host's executable.
    const QString pluginPath = cli.isSet("plugin")
                                   ? cli.value("plugin")
                                   : QCoreApplication::applicationDirPath() + "/libtitulos_receber.so";
    int code = 0;
    {
        PluginLoader plugin;
        if (!plugin.load(pluginPath)) {
            velto_db_close(handle);
            return fail(plugin.error(), errorCode);
        }
        if (!plugin.dbSync(handle)) {
            // The message is saved first because libExit replaces error() with its own result.
            const QString why = plugin.error();
            plugin.libExit();
            plugin.unload();
            velto_db_close(handle);
            return fail(why, errorCode);
        }
        if (batch) {
            // The plug-in's return value becomes the host's exit code; any message it reported is
            // printed as well.
            code = plugin.runBatch(cli.values("set"), cli.value("pdf"), cli.value("xlsx"),
                                   cli.value("csv"), cli.value("window-png"));
            if (!plugin.error().isEmpty())
                std::fprintf(stderr, "velto-host: %s\n", plugin.error().toLocal8Bit().constData());
        } else {
            // The window borrows the loader, and both live only inside this block.
            HostWindow window(plugin,
                              QString("Banco: %1  Usuário: %2").arg(QFileInfo(dbFile).fileName(), user),
                              !cli.isSet("modeless"));
            window.show();
            code = app.exec();
        }
        // LibExit runs after either mode ends, and the library is unloaded before the handle it
        // was given is closed.
        if (!plugin.libExit()) std::fprintf(stderr, "velto-host: %s\n", plugin.error().toLocal8Bit().constData());
        plugin.unload();
    }
    velto_db_close(handle);
    return code;
}
