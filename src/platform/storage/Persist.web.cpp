/*
 * Passes PersistFiles on to a function that the page's script supplies.
 */
#include "platform/storage/Persist.h"

#include <emscripten/emscripten.h>

extern "C" void ty_persist_files();  // web/page.js

namespace ty {

void PersistFiles() { ty_persist_files(); }

}  // namespace ty
