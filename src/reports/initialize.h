#pragma once

// The reports keep no state of their own between runs; there is nothing to set up.
void InitializeReports();
