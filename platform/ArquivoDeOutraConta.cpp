/*
 * Decides when a file in a shared sticky folder belongs to another account, and words the refusal
 * by that account's user name, or by its number when no name is found.
 */
#include "ArquivoDeOutraConta.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zorv {

namespace {

QString NomeDaConta(uid_t uid) {
    const long sugerido = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // When sysconf gives no size hint, a 16384-byte buffer is used for the lookup.
    std::vector<char> espaco(size_t(sugerido > 0 ? sugerido : 16384));
    passwd conta{};
    passwd* achada = nullptr;
    if (::getpwuid_r(uid, &conta, espaco.data(), espaco.size(), &achada) == 0 && achada)
        return QString::fromLocal8Bit(conta.pw_name);
    return QString::number(uid);
}

} // namespace

std::optional<QString> ArquivoDeOutraConta(const struct stat& pasta, const struct stat& arquivo) {
    if (!(pasta.st_mode & S_ISVTX) || !(pasta.st_mode & (S_IWGRP | S_IWOTH)) || arquivo.st_uid == ::geteuid())
        return std::nullopt;
    return QStringLiteral("o arquivo pertence à conta %1, numa pasta compartilhada; escolha outro nome ou outra "
                          "pasta")
        .arg(NomeDaConta(arquivo.st_uid));
}

} // namespace zorv
