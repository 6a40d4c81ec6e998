/*
 * Satisfies the start-up call with an empty body; it changes nothing.
 */
#include "reports/initialize.h"

void InitializeReports() {}
