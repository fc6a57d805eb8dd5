#pragma once
// Every event handler of every library form runs through dispatch(): an exception that
// escapes it goes to the installed application exception handler, a SilentAbort is
// swallowed, and nothing ever crosses Qt's event loop.
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QString>

namespace vui {

// The platform's silent abort: ends a command after its message box, reported by nobody.
struct SilentAbort {};
[[noreturn]] void abortSilently();

using ExceptionHandler = std::function<void(std::exception_ptr)>;
// Installs the application's exception handler; an empty function restores the default
// (a plain error message box with the exception's text).
void setExceptionHandler(ExceptionHandler handler);
ExceptionHandler exceptionHandler();

// Hands an exception to the installed handler as dispatch() does: a SilentAbort is
// swallowed, a failure of the handler itself only leaves a warning in the log.
void handleException(std::exception_ptr error) noexcept;

// The text of an exception: what() of a std::exception, a fixed text for anything else.
QString exceptionText(std::exception_ptr error);

// Runs fn; routes any exception as above. Returns false when fn did not finish.
bool dispatch(const std::function<void()>& fn);

namespace detail {
// Calls f with the signal's arguments, or with none when it takes none. A template of its
// own, so that the call not taken is never checked (clang checks a call that does not
// depend on the lambda's own parameters).
template <class F, class... A>
void callHandler(const F& f, A&&... args)
{
    if constexpr (std::is_invocable_v<const F&, A...>)
        f(std::forward<A>(args)...);
    else
        f();
}
}  // namespace detail

// Wraps a handler for QObject::connect: connect(b, &QPushButton::clicked, guarded([this]{..})).
// A handler that takes no arguments ignores the signal's.
template <class F>
auto guarded(F f)
{
    // Constrained, with its return type stated: Qt probes a functor with fewer arguments
    // than the signal has, and that probe must not instantiate the body.
    return [f](auto&&... args) -> void
               requires(std::is_invocable_v<const F&, decltype(args)...> ||
                        std::is_invocable_v<const F&>)
    {
        dispatch([&] { detail::callHandler(f, args...); });
    };
}

}  // namespace vui
