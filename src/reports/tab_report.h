#pragma once

void WriteTabReport();
