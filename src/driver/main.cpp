/*
 * Answers the command line first; only without arguments does the evaluation start.
 */
#include "driver/command_line.h"
#include "driver/evaluation_run.h"

int main(int argc, char** argv) {
  const int answered = HandleCommandLine(argc, argv);
  if (answered >= 0) return answered;
  return RunProgram();
}
