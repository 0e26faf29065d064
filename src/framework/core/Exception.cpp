/*
 * Defines Abort, which raises EAbort with a fixed message text.
 */
#include "framework/core/Exception.h"

void Abort() { throw EAbort("Operation aborted"); }
