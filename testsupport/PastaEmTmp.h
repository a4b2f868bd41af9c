#pragma once
// A temporary folder straight in /tmp, whatever TMPDIR says, removed with what it holds when the
// object goes. A private server's Unix socket goes there: a socket's address holds 107 bytes,
// which a long TMPDIR uses up. So does what another account must reach: TMPDIR may be a folder
// of this account's own, closed to others, where /tmp is open to every account.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <sys/types.h>
#include <unistd.h>

namespace zorv::teste {

class PastaEmTmp : public QTemporaryDir {
public:
    PastaEmTmp() : QTemporaryDir(QStringLiteral("/tmp/zorv-XXXXXX")) {}
    // Given to the account (and its group) when the tests may give files away (as root), so it
    // makes and writes files there as in a folder of its own.
    explicit PastaEmTmp(uid_t dono) : PastaEmTmp() {
        if (isValid() && ::geteuid() == 0) dado_ = ::chown(QFile::encodeName(path()).constData(), dono, dono) == 0;
    }
    // Whether it went to the account asked for.
    bool Dada() const { return dado_; }

private:
    bool dado_ = false;
};

} // namespace zorv::teste
