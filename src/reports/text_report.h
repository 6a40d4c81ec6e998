#pragma once

void WriteTextReport();
