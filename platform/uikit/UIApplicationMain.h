#pragma once

// Starts the application: creates the shared application (only the platform's own class is
// known, so `principalClassName` must be null or "UIApplication"), creates the delegate
// registered under `delegateClassName` (UIApplication::registerDelegateClass), opens the display
// through the registered window back end, lets the delegate finish launching, and runs the
// event loop. Returns the loop's exit status; 1 when there is no display. An unknown class name
// or a missing back end is a fatal error.
int UIApplicationMain(int argc, char** argv, const char* principalClassName,
                      const char* delegateClassName);
