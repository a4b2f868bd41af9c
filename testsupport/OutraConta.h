#pragma once
// Another account, for what root's reach would hide (tests run as root in CI): while a
// ComoOutraConta lives, the process acts as the account nobody, or the one given (its effective
// ids, no supplementary groups), so the files and folders it meets answer as they would an ordinary
// person; root comes back when it goes.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace zorv::teste {

constexpr uid_t kOutraConta = 65534;
// An ordinary account of the person's own, where nobody plays the other account and root's reach
// would hide the fault: the kernel needs no name for it.
constexpr uid_t kContaDaPessoa = 65533;

// Whether the tests can play another account: they run as root, which can give files away and
// act as the other account, and that account reaches the path (every folder above it open to
// others).
inline bool PodeUsarOutraConta(const QString& caminho) {
    if (::geteuid() != 0) return false;
    for (QDir d(QFileInfo(caminho).absoluteFilePath()); d.cdUp();)
        if (!(QFileInfo(d.absolutePath()).permissions() & QFileDevice::ExeOther)) return false;
    return true;
}

class ComoOutraConta {
public:
    explicit ComoOutraConta(uid_t conta = kOutraConta) : grupos_(std::max(::getgroups(0, nullptr), 0)) {
        grupos_.resize(std::max(::getgroups(int(grupos_.size()), grupos_.data()), 0));
        EXPECT_EQ(::setgroups(0, nullptr), 0);
        EXPECT_EQ(::setegid(conta), 0);
        EXPECT_EQ(::seteuid(conta), 0);
    }
    ~ComoOutraConta() {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(grupos_.size(), grupos_.data()), 0);
    }
    ComoOutraConta(const ComoOutraConta&) = delete;
    ComoOutraConta& operator=(const ComoOutraConta&) = delete;

private:
    std::vector<gid_t> grupos_;
};

} // namespace zorv::teste
