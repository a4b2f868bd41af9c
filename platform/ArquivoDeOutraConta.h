#pragma once
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace zorv {

// Where the kernel's protection of regular files in shared folders holds, as if it were on: in a
// folder with the sticky bit that other accounts may write, each file is left to its owner. For
// the folder `pasta` and the file `arquivo` in it, why a file of another account is not written
// (naming that account), for the end of a sentence that names the file; nothing for one of this
// account's or in any other folder.
std::optional<QString> ArquivoDeOutraConta(const struct stat& pasta, const struct stat& arquivo);

} // namespace zorv
