#include "MascaraCriacao.h"

#include <sys/stat.h>

namespace zorv {

MascaraCriacao::MascaraCriacao(mode_t modo) : anterior_(::umask(0)) {
    // The owner's bits stay as the mask had them: folders must remain usable.
    ::umask(anterior_ | (~modo & 0077));
}

MascaraCriacao::~MascaraCriacao() {
    ::umask(anterior_);
}

} // namespace zorv
