#pragma once

#include <QtGlobal>
#include <QtTest>

// The window suites also run cross-built for Windows under Wine (the windows test preset sets
// QUORVANE_UNDER_WINE). Qt's offscreen platform there never makes a window active, so what needs
// an active window (shortcuts, tooltips) is skipped there alone, saying why.
#define QUORVANE_SKIP_UNDER_WINE(reason)                                                           \
    do {                                                                                           \
        if (qEnvironmentVariableIsSet("QUORVANE_UNDER_WINE"))                                      \
            QSKIP(reason);                                                                         \
    } while (false)
