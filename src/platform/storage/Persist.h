#pragma once
// Makes files just written durable where the file system alone does not: a no-op on disk; in the
// browser the files live in memory and are copied to IndexedDB (one transaction, so what is
// stored is the last synced state or the one before, never a mix).
namespace ty {

void PersistFiles();

}  // namespace ty
