#include "driver/evaluation_run.h"

int main() {
  return RunProgram();
}
