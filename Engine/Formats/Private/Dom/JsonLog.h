/*
 * Declares LogJson, the log category for JSON lookup and conversion messages.
 */
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogJson, Log, All);
