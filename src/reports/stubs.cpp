/*
 * Gives the three report writers empty bodies, which write no files.
 */
#include "reports/html_report.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"

void WriteTextReport() {}
void WriteTabReport() {}
void WriteHtmlReport() {}
