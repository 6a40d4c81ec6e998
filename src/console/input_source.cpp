/*
 * Shares one current key source between setter and readers.
 */
#include "console/input_source.h"

namespace {

InputSource* current = nullptr;

}  // namespace

void SetInputSource(InputSource* source) {
  // Not owned: the source must outlive its use.
  current = source;
}

InputSource* CurrentInputSource() {
  return current;
}
