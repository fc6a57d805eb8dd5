/*
 * Routes exceptions from event handlers. dispatch() runs a function and sends any exception except
 * SilentAbort to handleException(). That function calls the installed handler or the message-box
 * default, and keeps the handler's own failures from escaping.
 */
#include "event_dispatch.h"

#include <QtGlobal>

#include "message_dialog.h"

namespace vui {

namespace {

ExceptionHandler& installedHandler()
{
    // The handler lives in a function-local static, created on first use; an empty one means the
    // default is used.
    static ExceptionHandler handler;
    return handler;
}

void defaultHandler(std::exception_ptr error)
{
    messageDlg(exceptionText(error), DlgType::Error, DlgButtons::Ok);
}

}  // namespace

void abortSilently()
{
    throw SilentAbort{};
}

void setExceptionHandler(ExceptionHandler handler)
{
    installedHandler() = std::move(handler);
}

ExceptionHandler exceptionHandler()
{
    if (installedHandler())
        return installedHandler();
    return &defaultHandler;
}

QString exceptionText(std::exception_ptr error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void handleException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    // Rethrown only to tell a SilentAbort from everything else; any other type goes on to the
    // handler.
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
    }
    try {
        // Copied: the handler may install another one while it runs.
        ExceptionHandler handler = exceptionHandler();
        handler(error);
    } catch (const SilentAbort&) {
        // A handler may end its own work with a silent abort too.
    } catch (const std::exception& e) {
        // The handler's own failures only leave a warning, which keeps the function noexcept.
        qWarning("Exception handler failed: %s (while reporting: %s)", e.what(),
                 qPrintable(exceptionText(error)));
    } catch (...) {
        qWarning("Exception handler failed (while reporting: %s)",
                 qPrintable(exceptionText(error)));
    }
}

bool dispatch(const std::function<void()>& fn)
{
    try {
        if (fn)
            fn();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

}  // namespace vui
