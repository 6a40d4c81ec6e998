#pragma once

// Every module's initialisation, as at program start.
void InitializeModules();

// One evaluation run: its steps in their fixed order.
void EvaluationRun();

// The program: the console set up, the run, the terminal given back, the exit code.
int RunProgram();
