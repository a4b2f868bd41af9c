#pragma once
#include <sys/types.h>

namespace zorv {

// While it lives, every file the process creates (its own, SQLite's, a child program's) gets
// no group or other permission that `modo` lacks: a job that copies a database sets it from the
// database's mode, so no copy is ever more readable than the database, from its first byte.
// The process's own mask is kept as well; the old mask comes back when it goes.
class MascaraCriacao {
public:
    explicit MascaraCriacao(mode_t modo);
    ~MascaraCriacao();
    MascaraCriacao(const MascaraCriacao&) = delete;
    MascaraCriacao& operator=(const MascaraCriacao&) = delete;

private:
    mode_t anterior_;
};

} // namespace zorv
