#include "platform/storage/Persist.h"

namespace ty {

// On disk, ReplaceFileAtomically's fsyncs already made the file durable.
void PersistFiles() {}

}  // namespace ty
