#pragma once

void WriteHtmlReport();
